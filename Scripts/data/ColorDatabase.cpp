/*
 * Holds the lookups into the loaded colour database and the code that writes and reads its records
 * as numbered fields. Each record type has a pair of methods: ToBSArray writes its members under
 * fixed numbers, and FromBSArray hands ReadFields a callback that stores the member belonging to
 * the number it is given. ColorDatabaseExtension is the outermost pair and reaches the others
 * through its nested records and lists. The numbers in both halves of a pair must agree, and
 * changing one makes data already stored unreadable or puts it in the wrong member.
 */
#include "Scripts/data/ColorDatabase.h"

#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

namespace Quabb {

using F = ByteSerializerFields;

namespace {

// An absent list becomes null while an empty one becomes a pointer to an empty list, so the writer
// is able to tell the two apart.
template <class T> const T* Present(const std::optional<T>& list) { return list ? &*list : nullptr; }

// Gives null for an absent list, for an index outside it and for an entry that is itself null. In
// a list of three, index 2 is found while 3 and -1 give null. The pointer is borrowed: it stays
// valid only as long as the list keeps the entry.
template <class T> T* At(const std::optional<std::vector<std::shared_ptr<T>>>& list, int index) {
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(index)].get();
}

template <class Pair, class T> void ReadList(ByteSerializer::Data data, std::optional<std::vector<std::shared_ptr<T>>>& list) {
    // Starts from a new empty list even where one was held, so the records read here replace the
    // earlier ones instead of joining them. It also leaves the list present when no record
    // follows.
    list.emplace();
    F::ReadRecordList<Pair>(data, *list);
}

Engine::Color ReadColor(ByteSerializer::Data data) { return F::ReadValueRecord<ColorExtension, Engine::Color>(data); }

} // namespace

std::shared_ptr<ButtonTheme> ButtonTheme::CreateNew() {
    auto theme = std::make_shared<ButtonTheme>();
    // The name lives in memory only: ButtonThemeExtension has no field for it.
    theme->Name = "New Theme";
    theme->BackgroundGradient = GradientColor::CreateNew();
    theme->SilhouetteGradient = GradientColor::CreateNew();
    return theme;
}

std::shared_ptr<AccessoryItem> AccessoryItem::CreateNew() {
    auto item = std::make_shared<AccessoryItem>();
    // A new item holds a texture object from the start, so code that reads Texture does not meet
    // null.
    item->Texture = std::make_shared<Vexo::VexoBundleObject>(std::string(), 0);
    return item;
}

// At does the checking, but it yields a raw pointer, so the entry is fetched again as a shared
// pointer that keeps the theme alive for the caller. Null covers a missing database as well as a
// missing theme.
std::shared_ptr<ButtonTheme> ColorDatabase::GetTheme(int index) {
    // The local copy holds the database while its list is read, even if the shared instance is
    // replaced meanwhile.
    const std::shared_ptr<ColorDatabase> db = Instance();
    if (!db || !At(db->ButtonThemes, index)) return nullptr;
    return (*db->ButtonThemes)[static_cast<std::size_t>(index)];
}

std::shared_ptr<Vexo::VexoBundleObject> ColorDatabase::GetBackgroundTexture(int index) {
    const std::shared_ptr<ColorDatabase> db = Instance();
    if (!db || !At(db->BackgroundTextures, index)) return nullptr;
    return (*db->BackgroundTextures)[static_cast<std::size_t>(index)];
}

// Null has two meanings here: there is no such accessory, or the accessory has no texture.
std::shared_ptr<Vexo::VexoBundleObject> ColorDatabase::GetAccessoriesTexture(int index) {
    const std::shared_ptr<ColorDatabase> db = Instance();
    const AccessoryItem* item = db ? At(db->Accessories, index) : nullptr;
    return item != nullptr ? item->Texture : nullptr;
}

// The empty result stands for an unknown accessory and differs from false, which is a real answer.
// Callers must check that a value is present before they read it.
std::optional<bool> ColorDatabase::AccessoryNeedsHair(int index) {
    const std::shared_ptr<ColorDatabase> db = Instance();
    const AccessoryItem* item = db ? At(db->Accessories, index) : nullptr;
    if (item == nullptr) return std::nullopt;
    return item->NeedHair;
}

void PauseDependencyExtension::ToBSArray(const PauseDependency& value) {
    F::Bool(1, value.IsTrue);
    // Enums are stored by number, so giving the enumerators new values would change the meaning of
    // saved data.
    F::Enum(2, value.Dependency);
}

std::shared_ptr<PauseDependency> PauseDependencyExtension::FromBSArray(std::shared_ptr<PauseDependency> value,
                                                                       ByteSerializer::Data data) {
    // The callback returns true once it has read the field's value and false for a number it does
    // not know. A case that returned true without reading would leave the value in the stream, to
    // be taken for the next field.
    return F::ReadFields(std::move(value), data, [data](PauseDependency& record, int field) {
        switch (field) {
        case 1: record.IsTrue = ByteSerializer::ReadBool(data); return true;
        case 2: record.Dependency = static_cast<DependencyType>(ByteSerializer::ReadInt32Variant(data)); return true;
        default: return false;
        }
    });
}

void PauseButtonDefinitionExtension::ToBSArray(const PauseButtonDefinition& value) {
    F::Record<Vexo::VexoBundleObjectExtension>(1, value.Image);
    F::String(2, value.LanguageKey);
    // Each dependency is written by its own extension, nested inside this record.
    F::RecordList<PauseDependencyExtension>(3, Present(value.Dependencies));
    F::Enum(4, value.Type);
}

std::shared_ptr<PauseButtonDefinition> PauseButtonDefinitionExtension::FromBSArray(
    std::shared_ptr<PauseButtonDefinition> value, ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](PauseButtonDefinition& record, int field) {
        switch (field) {
        case 1: record.Image = F::ReadRecord<Vexo::VexoBundleObjectExtension, Vexo::VexoBundleObject>(data); return true;
        case 2: record.LanguageKey = ByteSerializer::ReadString(data); return true;
        // Fills the list with ReadList, so the member is present afterwards even though it may
        // have been absent before.
        case 3: ReadList<PauseDependencyExtension>(data, record.Dependencies); return true;
        case 4: record.Type = static_cast<PauseButtonType>(ByteSerializer::ReadInt32Variant(data)); return true;
        default: return false;
        }
    });
}

void ButtonThemeExtension::ToBSArray(const ButtonTheme& value) {
    F::Record<GradientColorExtension>(1, value.BackgroundGradient);
    F::Record<GradientColorExtension>(2, value.SilhouetteGradient);
    // The colour is a plain value and is written as a value record, while the gradients are held
    // by pointer and may be null. The reader mirrors this with ReadColor and ReadRecord.
    F::ValueRecord<ColorExtension>(3, value.TextShadowColor);
}

std::shared_ptr<ButtonTheme> ButtonThemeExtension::FromBSArray(std::shared_ptr<ButtonTheme> value,
                                                               ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](ButtonTheme& record, int field) {
        switch (field) {
        case 1: record.BackgroundGradient = F::ReadRecord<GradientColorExtension, GradientColor>(data); return true;
        case 2: record.SilhouetteGradient = F::ReadRecord<GradientColorExtension, GradientColor>(data); return true;
        case 3: record.TextShadowColor = ReadColor(data); return true;
        default: return false;
        }
    });
}

void AccessoryItemExtension::ToBSArray(const AccessoryItem& value) {
    F::Record<Vexo::VexoBundleObjectExtension>(1, value.Texture);
    // ID and ShopOrder are both integers, so swapping their numbers in one half of the pair would
    // compile and quietly exchange them.
    F::Int32(2, value.ID);
    F::Int32(3, value.ShopOrder);
    F::Bool(4, value.NeedHair);
}

std::shared_ptr<AccessoryItem> AccessoryItemExtension::FromBSArray(std::shared_ptr<AccessoryItem> value,
                                                                   ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](AccessoryItem& record, int field) {
        switch (field) {
        case 1: record.Texture = F::ReadRecord<Vexo::VexoBundleObjectExtension, Vexo::VexoBundleObject>(data); return true;
        case 2: record.ID = ByteSerializer::ReadInt32Variant(data); return true;
        case 3: record.ShopOrder = ByteSerializer::ReadInt32Variant(data); return true;
        case 4: record.NeedHair = ByteSerializer::ReadBool(data); return true;
        default: return false;
        }
    });
}

// All three members are colours, which leaves the field number as the only thing that tells them
// apart in the data.
void RankingColorExtension::ToBSArray(const RankingColor& value) {
    F::ValueRecord<ColorExtension>(1, value.RankColor);
    F::ValueRecord<ColorExtension>(2, value.BackgroundColor);
    F::ValueRecord<ColorExtension>(3, value.ShadowColor);
}

std::shared_ptr<RankingColor> RankingColorExtension::FromBSArray(std::shared_ptr<RankingColor> value,
                                                                 ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](RankingColor& record, int field) {
        switch (field) {
        case 1: record.RankColor = ReadColor(data); return true;
        case 2: record.BackgroundColor = ReadColor(data); return true;
        case 3: record.ShadowColor = ReadColor(data); return true;
        default: return false;
        }
    });
}

// A new member needs an unused number here and a matching case in FromBSArray.
void ColorDatabaseExtension::ToBSArray(const ColorDatabase& value) {
    F::ValueRecord<ColorExtension>(1, value.ShadowColor);
    F::RecordList<GradientColorExtension>(2, Present(value.SkinGradients));
    F::RecordList<ButtonThemeExtension>(3, Present(value.ButtonThemes));
    F::RecordList<Vexo::VexoBundleObjectExtension>(4, Present(value.BackgroundTextures));
    F::RecordList<PauseButtonDefinitionExtension>(5, Present(value.PauseButtons));
    // The player's and the enemy's colours share one record type and differ only by the numbers 6
    // and 7.
    F::Record<RankingColorExtension>(6, value.PlayerColor);
    F::Record<RankingColorExtension>(7, value.EnemyColor);
    F::RecordList<AccessoryItemExtension>(8, Present(value.Accessories));
}

std::shared_ptr<ColorDatabase> ColorDatabaseExtension::FromBSArray(std::shared_ptr<ColorDatabase> value,
                                                                   ByteSerializer::Data data) {
    // Members are chosen by number and not by position, so the fields may arrive in any order. The
    // callback touches only the member whose number it is given; the others keep what the record
    // already held.
    return F::ReadFields(std::move(value), data, [data](ColorDatabase& record, int field) {
        switch (field) {
        case 1: record.ShadowColor = ReadColor(data); return true;
        case 2: ReadList<GradientColorExtension>(data, record.SkinGradients); return true;
        case 3: ReadList<ButtonThemeExtension>(data, record.ButtonThemes); return true;
        case 4: ReadList<Vexo::VexoBundleObjectExtension>(data, record.BackgroundTextures); return true;
        case 5: ReadList<PauseButtonDefinitionExtension>(data, record.PauseButtons); return true;
        case 6: record.PlayerColor = F::ReadRecord<RankingColorExtension, RankingColor>(data); return true;
        case 7: record.EnemyColor = F::ReadRecord<RankingColorExtension, RankingColor>(data); return true;
        case 8: ReadList<AccessoryItemExtension>(data, record.Accessories); return true;
        default: return false;
        }
    });
}

} // namespace Quabb
