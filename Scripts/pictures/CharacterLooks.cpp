/*
 * Dresses the character in skins from the bundle. Install runs first: it fills the shared Images
 * lists, makes the body and hair materials and then starts Images. AddPatches later lays two small
 * quads over a form's picture, each drawn in one of those materials. The quads are cached per form
 * and name, while the materials are shared by the figures. If Install found no skin, the material
 * lists it would fill stay as they were, and AddPatches adds nothing when either is empty.
 */
#include "Scripts/pictures/CharacterLooks.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Material.h"
#include "Engine/render/Mesh.h"
#include "Engine/render/MeshDrawer.h"
#include "Engine/render/Shader.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/Images.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace Quabb {

namespace {

// Where a patch sits on a form's picture: centre and half sizes on the 256 x 256 design grid
// (y down, the figure standing on the line y = 236 of the picture's pivot).
struct Patch {
    float x, y, rx, ry;
};

struct FormPatches {
    Patch body, hair;
};

// The numbers follow the drawn pictures, so a redrawn form needs its patches measured again. Forms
// not listed, the humanoid among them, share the default pair.
FormPatches PatchesOf(PlayerForms form) {
    switch (form) {
    case PlayerForms::Balloon:
        return {{128, 160, 34, 13}, {128, 36, 30, 12}};
    case PlayerForms::Fish:
        return {{136, 174, 36, 12}, {128, 104, 28, 10}};
    case PlayerForms::Skate:
        return {{128, 172, 26, 10}, {124, 82, 28, 12}};
    case PlayerForms::Spider:
        return {{128, 184, 28, 10}, {128, 100, 26, 10}};
    case PlayerForms::LightningRod:
        return {{128, 200, 30, 12}, {128, 98, 26, 10}};
    default:
        return {{128, 197, 40, 17}, {128, 80, 34, 15}};
    }
}

// The picture's pivot: its centre across, 8 % up from its bottom; 100 pixels a unit.
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kPivotY = 256.0f * (1.0f - 0.08f);
// One above the order 10 that AddFormModel gives the figure, so the patches cover the picture but
// stay under the accessories at 14.
constexpr int kPatchOrder = 11;

// The quad of one patch of one form, made once per game: every model of that form (the menu's
// figures and each run's character) draws the same one, so a figure made again leaves no mesh.
struct PatchMeshes {
    std::map<std::pair<PlayerForms, std::string>, Engine::Ref<Engine::Mesh>> made;
};

Engine::Mesh* PatchMesh(PlayerForms form, const char* name, const Patch& patch) {
    // The map's first lookup inserts an empty Ref, and the reference to it stays valid while other
    // entries are added. The patch itself is not part of the key: one form and name must always
    // come with the same patch, or the first one's shape is kept.
    Engine::Ref<Engine::Mesh>& kept =
        FrameworkStatics::StateOf<CharacterLooks, PatchMeshes>().made[{form, std::string(name)}];
    if (Engine::Mesh* mesh = kept.Get()) return mesh;
    // From the design grid to units around the pivot, with y turned to point up. The default body
    // patch {128, 197, 40, 17} gives x from -0.4 to 0.4 and y from 0.2152 to 0.5552.
    const float x0 = (patch.x - patch.rx - 128.0f) / kPixelsPerUnit;
    const float x1 = (patch.x + patch.rx - 128.0f) / kPixelsPerUnit;
    const float y0 = (kPivotY - patch.y - patch.ry) / kPixelsPerUnit;
    const float y1 = (kPivotY - patch.y + patch.ry) / kPixelsPerUnit;
    Engine::Mesh* mesh = Engine::Mesh::Create(name);
    const std::array<Engine::Vector3, 4> corners = {
        Engine::Vector3(x0, y0, 0.0f), Engine::Vector3(x1, y0, 0.0f), Engine::Vector3(x1, y1, 0.0f),
        Engine::Vector3(x0, y1, 0.0f)};
    // In the order of the corners, so the whole skin texture is stretched over each patch,
    // whatever its size.
    const std::array<Engine::Vector2, 4> uvs = {Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 0.0f),
                                                Engine::Vector2(1.0f, 1.0f), Engine::Vector2(0.0f, 1.0f)};
    const std::array<std::uint16_t, 6> triangles = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    kept = mesh;
    return mesh;
}

void AddPatch(Engine::SceneObject& figure, PlayerForms form, const char* name, const Patch& patch,
              Engine::Material* material) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, figure.GetTransform());
    auto* drawer = object->AddComponent<Engine::MeshDrawer>(PatchMesh(form, name, patch));
    drawer->SetSharedMaterial(material);
    drawer->SetSortingOrder(kPatchOrder);
}

// Zero without a colour database or gradients; Install then loads no skins and makes no materials.
int SkinChoiceCount() {
    const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance();
    return db && db->SkinGradients ? static_cast<int>(db->SkinGradients->size()) : 0;
}

} // namespace

std::string CharacterLooks::SkinPath(int index) {
    return "Pictures/Skins/Skin" + std::to_string(index) + ".png";
}

std::string CharacterLooks::FrozenPath() { return "Pictures/Skins/Frozen.png"; }

std::string CharacterLooks::SelectedFacePath(int index) {
    return "Pictures/Menu/MapButtonSelected" + std::to_string(index) + ".png";
}

void CharacterLooks::Install() {
    Images& images = Images::Instance();
    if (BundlePictures::Available()) {
        // Emptied first, so that a second call does not append the same skins again.
        images.QuabbTextures.clear();
        images.MainMenuSelectionSprites.clear();
        for (int i = 0, count = SkinChoiceCount(); i < count; ++i) {
            Engine::Texture* skin = BundlePictures::Texture(SkinPath(i));
            // Stops at the first gap instead of skipping it, because a skin's place in the list is
            // its choice number. With Skin2 missing, only choices 0 and 1 remain.
            if (skin == nullptr) break;
            images.QuabbTextures.emplace_back(skin);
            // Added even when the face is null, so both lists keep the same length and numbering.
            images.MainMenuSelectionSprites.emplace_back(BundlePictures::Sprite(SelectedFacePath(i)));
        }
        images.QuabbFrozenTexture = BundlePictures::Texture(FrozenPath());
        if (!images.QuabbTextures.empty()) {
            images.QuabbBodyMaterial = {Engine::Material::Create(Engine::Shader::kAlphaBlend)};
            images.QuabbHairMaterial = {Engine::Material::Create(Engine::Shader::kAlphaBlend)};
        }
    }
    // Comes after the lists are filled, and also runs when there is no bundle.
    images.Initialize();
}

void CharacterLooks::AddPatches(Engine::SceneObject& figure, PlayerForms form) {
    const Images& images = Images::Instance();
    if (images.QuabbBodyMaterial.empty() || images.QuabbHairMaterial.empty()) return;
    Engine::Material* body = images.QuabbBodyMaterial.front().Get();
    Engine::Material* hair = images.QuabbHairMaterial.front().Get();
    // The lists can still hold Refs whose materials have died; both must be live, so a figure
    // never gets only one of its patches.
    if (body == nullptr || hair == nullptr) return;
    const FormPatches patches = PatchesOf(form);
    AddPatch(figure, form, "BodySkin", patches.body, body);
    AddPatch(figure, form, "HairSkin", patches.hair, hair);
}

} // namespace Quabb
