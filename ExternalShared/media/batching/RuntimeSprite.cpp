/*
 * Turns a bundle picture's sprite mesh into world-space vertices with atlas uvs, which the group
 * then combines. Rebuild asks the atlas for the picture, OnImageLoaded takes the answer and
 * RebuildGeometry fills vh from it. Two pointers carry the state: m_ObjectRequested is set while a
 * request is in flight, m_SpriteEntry once it has been answered with a usable entry. Where both
 * are dropped, the next Rebuild asks again. Changes that arrive outside a pass set isDirty so that
 * the group combines anew.
 */
#include "ExternalShared/media/batching/RuntimeSprite.h"

#include "Engine/core/Log.h"
#include "ExternalShared/media/VexoBundleManifestEntry.h"
#include "ExternalShared/media/VexoBundleObjectHelper.h"
#include "ExternalShared/media/atlas/AtlasNode.h"
#include "ExternalShared/media/atlas/BundleAtlasPicture.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"

#include <cmath>

namespace Vexo {

namespace {

std::shared_ptr<VexoBundleManifestSpriteEntry> SpriteOf(const VexoBundleObject* picture) {
    // Tested first because the manifest is dereferenced right after. The result can also be null
    // for a valid picture without a sprite entry.
    if (!VexoBundleObjectHelper::IsValid(picture)) return nullptr;
    return picture->Manifest()->Sprite;
}

// Geometry from outside bytes: every triangle must name a vertex of the entry.
bool MeshIsSound(const VexoBundleManifestSpriteEntry& entry) {
    // Indices come in threes, so a list of 7 is refused as a whole.
    if (!entry.vertices || !entry.triangles || entry.triangles->size() % 3 != 0) return false;
    const int count = static_cast<int>(entry.vertices->size());
    for (const int index : *entry.triangles)
        if (index < 0 || index >= count) return false;
    // FixUvs divides by this width and height. Written as "greater than", the tests also refuse
    // NaN.
    return entry.textureRect.width > 0.0f && entry.textureRect.height > 0.0f && entry.pixelsPerUnit > 0.0f;
}

} // namespace

RuntimeSprite::RuntimeSprite() { vh = std::make_shared<Vexo::Helpers::VertexHelper>(); }

RuntimeSprite::RuntimeSprite(int order, const Engine::Matrix4x4& matrix, std::shared_ptr<RuntimeAtlas> atlas,
                             std::shared_ptr<VexoBundleObject> picture)
    : RuntimeSprite() {
    sortingOrder = order;
    localToWorldMatrix = matrix;
    m_atlas = std::move(atlas);
    m_TextureObj = std::move(picture);
    // Comes last, as it reads the matrix and the picture set above.
    CalculateBounds();
}

void RuntimeSprite::OnEnable(const std::shared_ptr<RuntimeAtlas>& atlas) {
    if (!vh) vh = std::make_shared<Vexo::Helpers::VertexHelper>();
    // Forgetting the request and the entry makes the next Rebuild turn to the atlas given here.
    m_ObjectRequested = nullptr;
    m_SpriteEntry = nullptr;
    m_atlas = atlas;
}

void RuntimeSprite::Rebuild() {
    if (!VexoBundleObjectHelper::IsValid(m_TextureObj.get())) {
        // Without this the group would go on combining the geometry of the former picture.
        if (vh) vh->SoftClear();
        return;
    }
    // The same picture is already on its way; OnImageLoaded will build the geometry.
    if (m_ObjectRequested && m_ObjectRequested->Key() == m_TextureObj->Key()) return;
    // Already answered: the known uv rectangle is enough and the atlas is not asked again.
    if (m_SpriteEntry) {
        RebuildGeometry();
        return;
    }
    if (m_ObjectRequested || !m_atlas) return;
    // Has to be set before GetTexture, which may answer during the call: OnImageLoaded ignores an
    // answer when no request is open.
    m_ObjectRequested = BundleAtlasPicture::For(m_TextureObj.get());
    // Serves as a signal: an answer with alreadyLoaded raises it to 1, which the test after the
    // call looks for.
    m_internalAlpha = 0.0f;
    m_atlas->GetTexture(m_ObjectRequested, nullptr, this);
    // Not answered during the call: draw with the uvs as they stand until the answer comes.
    if (m_internalAlpha < 0.5f) RebuildGeometry();
}

void RuntimeSprite::RebuildGeometry() {
    if (m_internalAlpha <= 0.0f) m_internalAlpha = 0.0f;
    if (!vh) vh = std::make_shared<Vexo::Helpers::VertexHelper>();
    // Emptied before the checks, so each early return leaves a sprite that adds nothing to its
    // batch.
    vh->SoftClear();
    if (!m_SpriteEntry) return;
    if (!MeshIsSound(*m_SpriteEntry)) {
        Engine::Log::Warning("Runtime sprite " + (m_TextureObj ? m_TextureObj->Key() : std::string("none")) +
                             ": the picture's sprite mesh is unusable; nothing is drawn");
        return;
    }
    FixUvs();
    // Sprites with different matrices share one mesh, so each matrix is applied to the vertices
    // here.
    for (const Engine::Vector3& vertex : *m_SpriteEntry->vertices)
        vh->AddVertFast(localToWorldMatrix.MapPoint(vertex));
    const std::vector<int>& triangles = *m_SpriteEntry->triangles;
    Vexo::Array<int> indices(static_cast<int>(triangles.size()));
    for (std::size_t i = 0; i < triangles.size(); ++i)
        indices[static_cast<int>(i)] = triangles[i];
    vh->SetTriangles(indices);
}

void RuntimeSprite::FixUvs() {
    // Checked here as well because OnRuntimeAtlasSizeChanged calls this without going through
    // RebuildGeometry.
    if (!m_SpriteEntry || !MeshIsSound(*m_SpriteEntry)) return;
    const VexoBundleManifestSpriteEntry& entry = *m_SpriteEntry;
    const int count = static_cast<int>(entry.vertices->size());
    // These values depend on the picture and not on its place in the atlas, so a repack only
    // repeats the mapping further down.
    if (saved_UV.LengthOrZero() != count) {
        // Where each vertex lies inside the stored pixels, which start at the texture
        // rectangle's corner (a trimmed picture's corner is not at the sprite's origin).
        const Engine::Rect tr = entry.textureRect;
        saved_UV = Vexo::Array<Engine::Vector2>(count);
        for (int i = 0; i < count; ++i) {
            const Engine::Vector3 v = (*entry.vertices)[static_cast<std::size_t>(i)];
            // With v.x 0.5, 100 pixels per unit, pivot 32, tr.x 2 and width 100 this gives (50 +
            // 32 - 2) / 100 = 0.8.
            saved_UV[i] = {(v.x * entry.pixelsPerUnit + entry.pivot.x - tr.x) / tr.width,
                           (v.y * entry.pixelsPerUnit + entry.pivot.y - tr.y) / tr.height};
        }
    }
    Vexo::Array<Engine::Vector2> uvs(count);
    // Maps into the picture's part of the atlas: 0.8 in a rectangle with x 0.25 and width 0.5
    // becomes 0.65.
    for (int i = 0; i < count; ++i)
        uvs[i] = {saved_UV[i].x * m_uvRect.width + m_uvRect.x, saved_UV[i].y * m_uvRect.height + m_uvRect.y};
    vh->SetUVs(uvs);
}

void RuntimeSprite::UpdatePosition(Engine::Vector3 position) {
    bounds.center = position;
    const Engine::Vector3 translation{localToWorldMatrix.m(0, 3), localToWorldMatrix.m(1, 3),
                                      localToWorldMatrix.m(2, 3)};
    // Built vertices are shifted by the difference, so a move from x 1 to x 4 adds 3. The old
    // translation must be read before the matrix is overwritten. Out of view only the matrix
    // changes, and the next geometry build applies it.
    if (isVisible && vh) vh->Offset(position - translation);
    localToWorldMatrix.m(0, 3) = position.x;
    localToWorldMatrix.m(1, 3) = position.y;
    localToWorldMatrix.m(2, 3) = position.z;
    isDirty = true;
}

void RuntimeSprite::SetTRS(Engine::Vector3 position) {
    // Replaces the whole matrix, so rotation and scale are lost. Unlike UpdatePosition it leaves
    // the bounds, the vertices and isDirty as they are.
    localToWorldMatrix = Engine::Matrix4x4::Translate(position);
}

void RuntimeSprite::CalculateBounds() {
    const std::shared_ptr<VexoBundleManifestSpriteEntry> entry = SpriteOf(m_TextureObj.get());
    // Without an entry the stored dimensions stay and the bounds come from them.
    if (entry) drawingDimensions = DrawingDimensions(*entry);
    const Engine::Vector3 a = localToWorldMatrix.MapPoint({drawingDimensions.x, drawingDimensions.y, 0.0f});
    const Engine::Vector3 b = localToWorldMatrix.MapPoint({drawingDimensions.z, drawingDimensions.w, 0.0f});
    // A mirrored matrix swaps the corners: x from 0 to 2 under a scale of -1 maps to 0 and -2, so
    // the smaller value has to be picked anew.
    bounds.SetMinMax(Engine::Vector3::Min(a, b), Engine::Vector3::Max(a, b));
}

Engine::Vector4 RuntimeSprite::DrawingDimensions(const VexoBundleManifestSpriteEntry& entry) {
    const Engine::Rect tr = entry.textureRect;
    const Engine::Rect rect = entry.rect;
    const float ppu = entry.pixelsPerUnit;
    const float w = rect.width, h = rect.height;
    const float wr = std::round(w), hr = std::round(h);
    // Sizes from outside bytes: nothing to draw rather than a division by zero.
    if (!(ppu > 0.0f && h > 0.0f && wr > 0.0f && hr > 0.0f && tr.width > 0.0f && tr.height > 0.0f)) return {};
    // The stored pixels in local units, measured from the pivot. A picture of 100 by 50 with
    // nothing trimmed, pivot (50, 25) and 100 pixels per unit gives x -0.5, y -0.25, width 1,
    // height 0.5, and the function returns (-0.5, -0.25, 0.5, 0.25).
    Engine::Rect t{(tr.x - entry.pivot.x) / ppu, (tr.y - entry.pivot.y) / ppu, tr.width / ppu,
                   tr.height / ppu};
    const Engine::Vector4 p{tr.x, tr.y, w - tr.width - tr.x, h - tr.height - tr.y};
    // Margins as fractions of the full sprite: tr.x 10 and width 80 in a sprite 100 wide give 0.1
    // and 0.9.
    const Engine::Vector4 v{p.x / wr, p.y / hr, (wr - p.z) / wr, (hr - p.w) / hr};
    const float aspect = w / h;
    // Shortens one side of t to the full sprite's aspect and shares the spare length out by the
    // pivot. A t of 1 by 1 with aspect 2 gets height 0.5, and a pivot at half height moves t.y up
    // by 0.25.
    if (aspect > t.width / t.height) {
        const float height = t.width / aspect;
        t.y += (t.height - height) * entry.pivot.y / h;
        t.height = height;
    } else {
        const float width = t.height * aspect;
        t.x += (t.width - width) * entry.pivot.x / w;
        t.width = width;
    }
    return {t.x + t.width * v.x, t.y + t.height * v.y, t.x + t.width * v.z, t.y + t.height * v.w};
}

void RuntimeSprite::OnImageLoaded(const AtlasPicture& requestedObj, Engine::Material*, Engine::Rect uvRect,
                                  bool alreadyLoaded) {
    // An answer can arrive after a reset has dropped the request; it is then ignored.
    if (!m_ObjectRequested) return;
    // A missing picture (none) answers the request in flight too, so the sprite asks again
    // when it next comes into view instead of waiting for ever.
    if (requestedObj && requestedObj->Key() != m_ObjectRequested->Key()) return;
    m_ObjectRequested = nullptr;
    m_uvRect = uvRect;
    m_SpriteEntry = requestedObj ? SpriteOf(m_TextureObj.get()) : nullptr;
    if (alreadyLoaded) m_internalAlpha = 1.0f;
    isDirty = true;
    RebuildGeometry();
}

void RuntimeSprite::OnRuntimeAtlasSizeChanged(const AtlasNode& node) {
    const Engine::Rect uv = node.uvRect;
    // An unchanged rectangle must not set isDirty, or the whole group would be combined again for
    // nothing.
    if (uv.x == m_uvRect.x && uv.y == m_uvRect.y && uv.width == m_uvRect.width &&
        uv.height == m_uvRect.height)
        return;
    m_uvRect = uv;
    // With no uvs built yet, storing the rectangle is enough: the next geometry build uses it.
    if (m_SpriteEntry && vh && vh->currentUvCount() > 0) FixUvs();
    isDirty = true;
}

void RuntimeSprite::OnRuntimeAtlasReset() {
    // vh and the uv rectangle keep their last values until the next Rebuild.
    m_SpriteEntry = nullptr;
    m_ObjectRequested = nullptr;
}

// The answer depends on visibility alone, whichever picture is asked about.
bool RuntimeSprite::IsTextureValid(const AtlasPicture&, Engine::Material*) { return isVisible; }

void RuntimeSprite::InValidate() {
    m_SpriteEntry = nullptr;
    m_ObjectRequested = nullptr;
}

} // namespace Vexo
