/*
 * Checks the text report on the device, which is built as one "name: value" line for each feature.
 * One test fixes the form of a line; the other cuts a whole report back into its names and
 * compares them, in order, with a written list, so a feature added, renamed or moved in the report
 * must be changed in that list too.
 */
#include "ExternalAndroid/AndroidFeatures.h"
#include "Engine/render/Screen.h"
#include "AndroidFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

class AndroidFeaturesTest : public AndroidFixture {};

TEST_F(AndroidFeaturesTest, AndroidLogAppendsOneNameValueLine) {
    std::string builder = "start\n";
    AndroidFeatures::AndroidLog(builder, "Dpi", "0");
    // An empty value still leaves the colon and the space, which the parsing in the next test
    // looks for.
    AndroidFeatures::AndroidLog(builder, "Empty", "");
    EXPECT_EQ(builder, "start\nDpi: 0\nEmpty: \n");
}

TEST_F(AndroidFeaturesTest, TheReportTellsEveryFeatureOnceInOrder) {
    Engine::Screen::SetSize(640, 480);
    const std::string report = AndroidFeatures::BuildReport();
    std::vector<std::string> names;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        // The first ": " ends the name, so a value may hold another one.
        const std::size_t colon = line.find(": ");
        ASSERT_NE(colon, std::string::npos) << line;
        names.push_back(line.substr(0, colon));
    }
    const std::vector<std::string> expected{
        "Build time", "Device model", "Device name", "Supports instancing", "Install mode", "Product name",
        "Bundle identifier", "Graphics device name", "Graphics device type", "Graphics device version",
        "Graphics memory size", "Graphics multithreaded", "Graphics shader level", "Resolution",
        "Processor frequency", "Processor type", "Processor count", "Dpi", "Operating system",
        "Supported texture formats", "Unsupported texture formats"};
    EXPECT_EQ(names, expected);
    // 640 / 480 is 1.333333; the search text stops there and leaves the rest of the line open.
    EXPECT_NE(report.find("Resolution: 640 x 480 (1.333333"), std::string::npos) << report;
    EXPECT_NE(report.find("Product name: quabb\n"), std::string::npos);
    EXPECT_NE(report.find("Supported texture formats: RGBA32\n"), std::string::npos);
    EXPECT_EQ(report.find("Processor count: 0\n"), std::string::npos);
}

} // namespace
