/*
 * Builds three large JSON texts by appending to one string, without a JSON writer, so commas,
 * quotes and closing brackets are all placed by hand. Each generator opens its document, adds
 * whole elements until the string reaches the shared target size, then writes the closing part.
 * The small helpers append to the caller's string and keep no state. Each generator owns a random
 * engine with a constant seed, so the order of the draws is part of the output: adding, removing
 * or moving one changes everything after it.
 */
#include "JsonShapes.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string_view>

namespace JsonShapes {

namespace {

// The loops test this only between elements, so a finished text runs past it by up to one element
// plus the closing part.
constexpr std::size_t kTargetSize = 1'000'000;

void Number(std::string& out, std::int64_t value) { out += std::to_string(value); }

// Nothing is escaped here. The text must already be valid inside a JSON string, which is what lets
// words holding ready-made escapes pass through unchanged.
void Quoted(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

// The line break comes first, so this is called before an item, not after it. Level 3 gives a line
// break and six spaces.
void Indent(std::string& out, int level) {
    out += '\n';
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// One pretty-printed member with a whole number, and the comma when more follow.
void Member(std::string& out, int level, std::string_view name, std::int64_t value, bool more = true) {
    // Pass false for the last member of an object, because JSON allows no comma before the closing
    // brace.
    Indent(out, level);
    Quoted(out, name);
    out += ": ";
    Number(out, value);
    if (more) out += ',';
}

} // namespace

std::string SocialFeed() {
    // Words in raw UTF-8 and as escapes (a surrogate pair among them), mixed into each text.
    static const char* const words[] = {"run",
                                        "jump",
                                        "\xE3\x81\x82\xE3\x82\x8A\xE3\x81\x8C\xE3\x81\xA8\xE3\x81\x86",
                                        "\\u3053\\u3093\\u306b\\u3061\\u306f",
                                        "caf\xC3\xA9",
                                        "\\ud83d\\ude00",
                                        "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
                                        "#quabb",
                                        "@friend",
                                        "\\n",
                                        "http:\\/\\/t.example\\/x"};
    std::mt19937 random(20261228);
    std::string out = "{\"statuses\":[";
    // Ids of this size are above 2^53, so a reader that goes through double can't keep all of them
    // exact. Each status adds between 1 and 100,000, which keeps the ids unique and rising.
    std::int64_t id = 505874924095815681;
    for (int i = 0; out.size() < kTargetSize; ++i) {
        if (i > 0) out += ',';
        id += 1 + static_cast<std::int64_t>(random() % 100000);
        out += "{\"created_at\":\"Sun Aug 31 00:29:15 +0000 2014\",\"id\":";
        Number(out, id);
        out += ",\"id_str\":";
        Quoted(out, std::to_string(id));
        out += ",\"text\":\"";
        // Each text has 3 to 14 words.
        const int count = 3 + static_cast<int>(random() % 12);
        for (int w = 0; w < count; ++w) {
            if (w > 0) out += ' ';
            // The words are appended raw: the doubled backslashes in the table are single ones in
            // memory, so the output holds real JSON escapes.
            out += words[random() % std::size(words)];
        }
        out += "\",\"truncated\":false,\"in_reply_to_status_id\":null,\"user\":{\"id\":";
        // The range runs from 1,000,000 to 3,000,999,999, so some user ids don't fit a signed
        // 32-bit integer.
        const std::int64_t user = 1000000 + static_cast<std::int64_t>(random() % 3000000000u);
        Number(out, user);
        out += ",\"name\":";
        Quoted(out, words[random() % std::size(words)]);
        out += ",\"screen_name\":\"player";
        // The names repeat after 977 statuses: status 977 is player0 again.
        Number(out, i % 977);
        out += "\",\"followers_count\":";
        Number(out, static_cast<std::int64_t>(random() % 5000));
        out += ",\"verified\":";
        out += (random() % 7 == 0) ? "true" : "false";
        out += ",\"lang\":\"ja\"},\"geo\":null,\"retweet_count\":";
        Number(out, static_cast<std::int64_t>(random() % 300));
        out += ",\"entities\":{\"hashtags\":[],\"user_mentions\":[{\"screen_name\":\"friend\",\"id\":";
        Number(out, user + 17);
        out += ",\"indices\":[";
        Number(out, static_cast<std::int64_t>(random() % 20));
        out += ',';
        Number(out, 20 + static_cast<std::int64_t>(random() % 20));
        out += "]}]},\"favorited\":false,\"lang\":\"ja\"}";
    }
    out += "],\"search_metadata\":{\"completed_in\":0.087,\"max_id\":";
    // The ids only rise, so the last one written is also the largest.
    Number(out, id);
    out += ",\"count\":100}}";
    return out;
}

std::string Catalogue() {
    std::mt19937 random(1228);
    std::string out = "{";
    Indent(out, 1);
    out += "\"areaNames\": {";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) out += ',';
        Indent(out, 2);
        Quoted(out, std::to_string(205705993 + i));
        out += ": \"Area ";
        Number(out, i);
        out += " arri\xC3\xA8re\"";
    }
    Indent(out, 1);
    out += "},";
    Indent(out, 1);
    out += "\"performances\": [";
    // As in the feed, the size is checked once per performance, so the nested lists below are
    // always finished before the loop can end.
    for (int i = 0; out.size() < kTargetSize; ++i) {
        if (i > 0) out += ',';
        Indent(out, 2);
        out += '{';
        // Event ids repeat every 180 performances while the performance id does not: number 180
        // has event 138586341 again, but id 339887724.
        Member(out, 3, "eventId", 138586341 + i % 180);
        Member(out, 3, "id", 339887544 + i);
        Indent(out, 3);
        out += "\"logo\": null,";
        Indent(out, 3);
        out += "\"prices\": [";
        const int prices = 1 + static_cast<int>(random() % 4);
        for (int p = 0; p < prices; ++p) {
            if (p > 0) out += ',';
            Indent(out, 4);
            out += '{';
            Member(out, 5, "amount", 10 * static_cast<std::int64_t>(random() % 100));
            Member(out, 5, "audienceSubCategoryId", 1 + static_cast<std::int64_t>(random() % 9));
            // The last member of the price, hence no comma.
            Member(out, 5, "seatCategoryId", static_cast<std::int64_t>(random() % 64), false);
            Indent(out, 4);
            out += '}';
        }
        Indent(out, 3);
        out += "],";
        Indent(out, 3);
        out += "\"seatCategories\": [";
        const int seats = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < seats; ++s) {
            if (s > 0) out += ',';
            Indent(out, 4);
            out += '{';
            Indent(out, 5);
            out += "\"areas\": [";
            const int areas = 1 + static_cast<int>(random() % 4);
            for (int a = 0; a < areas; ++a) {
                if (a > 0) out += ',';
                Indent(out, 6);
                out += '{';
                Member(out, 7, "areaId", static_cast<std::int64_t>(random() % 40));
                Indent(out, 7);
                out += "\"blockIds\": []";
                Indent(out, 6);
                out += '}';
            }
            Indent(out, 5);
            out += "],";
            Member(out, 5, "seatCategoryId", static_cast<std::int64_t>(random() % 64), false);
            Indent(out, 4);
            out += '}';
        }
        Indent(out, 3);
        out += "],";
        // The braces widen i to 64 bits before the multiplication; in 32-bit int the product would
        // overflow from i = 597 on.
        Member(out, 3, "start", 1372701600000 + std::int64_t{i} * 3600000);
        Indent(out, 3);
        out += "\"venueCode\": \"PLEYEL_PLEYEL\"";
        Indent(out, 2);
        out += '}';
    }
    Indent(out, 1);
    out += ']';
    out += "\n}\n";
    return out;
}

std::string GeoOutline() {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> step(-0.01, 0.01);
    std::string out = "{\"type\":\"FeatureCollection\",\"features\":[";
    char buffer[128];
    // One feature holds 2,000 points and takes tens of kilobytes, so this text can overshoot the
    // target further than the other two.
    for (int feature = 0; out.size() < kTargetSize; ++feature) {
        if (feature > 0) out += ',';
        out += "{\"type\":\"Feature\",\"properties\":{\"name\":\"Outline ";
        Number(out, feature);
        out += "\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        // Each outline starts one unit further in x and half a unit lower in y: feature 2 begins
        // near (-63.61, 42.42).
        double x = -65.613616999999977 + feature;
        double y = 43.420273000000009 - feature * 0.5;
        for (int point = 0; point < 2000; ++point) {
            if (point > 0) out += ',';
            // The outline is a random walk, each point at most 0.01 from the last on either axis,
            // so neighbouring numbers share their leading digits.
            x += step(random);
            y += step(random);
            // 15 to 17 significant digits, as such outlines carry them.
            const int digits = 15 + static_cast<int>(random() % 3);
            // With %g the precision counts significant digits and trailing zeros are dropped, so a
            // number can come out shorter. Two 17-digit values with signs, points and exponents
            // stay well below the 128 bytes of the buffer.
            std::snprintf(buffer, sizeof buffer, "[%.*g,%.*g]", digits, x, digits, y);
            out += buffer;
        }
        out += "]]}}";
    }
    out += "]}";
    return out;
}

} // namespace JsonShapes
