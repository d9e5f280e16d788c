#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace Vexo {

class IVexoAsyncRequestFinished;
class VexoBundle;
class VexoBundleManifestEntry;

// A reference to one content-bundle asset: the GUID of its source file, its file id and the
// bundle. The key, the manifest entry and the bundle are looked up once and kept; changing
// GUID, file id or bundle id drops the key and entry.
class VexoBundleObject {
public:
    static constexpr int DefaultFileID = 21300000;

    VexoBundleObject() = default;
    explicit VexoBundleObject(std::string guid, int fileID = DefaultFileID, int bundleID = 0);

    const std::string& GUID() const { return m_GUID; }
    void SetGUID(const std::string& value);
    int FileID() const { return m_FileID; }
    void SetFileID(int value);
    int BundleID() const { return m_BundleID; }
    void SetBundleID(int value);

    // GUID + "_" + file id in decimal.
    const std::string& Key() const;
    // The manifest entry; none (with the lookup's error logged) for an unknown reference,
    // which is looked up again on the next call.
    std::shared_ptr<VexoBundleManifestEntry> Manifest() const;
    void ReloadManifest() const;
    void ReCache();
    std::shared_ptr<VexoBundle> Bundle() const;

    // VexoBundle::LoadAssetAsync through the reference's bundle (defined in VexoBundle.h).
    template <class T> void LoadAssetAsync(std::shared_ptr<IVexoAsyncRequestFinished> caller) const;

    // The bundle layer never unloads.
    void Unload() {}

    std::string ToString() const;
    std::size_t GetHashCode() const;
    // Same object, or both present with equal GUID and file id; the bundle id is not compared.
    static bool Equal(const VexoBundleObject* a, const VexoBundleObject* b);
    friend bool operator==(const VexoBundleObject& a, const VexoBundleObject& b) { return Equal(&a, &b); }
    friend bool operator!=(const VexoBundleObject& a, const VexoBundleObject& b) { return !Equal(&a, &b); }

private:
    void ClearCaches();

    std::string m_GUID;
    int m_FileID = DefaultFileID;
    int m_BundleID = 0;
    mutable std::optional<std::string> m_Key;
    mutable std::shared_ptr<VexoBundleManifestEntry> m_Manifest;
    mutable std::shared_ptr<VexoBundle> m_bundle;
};

} // namespace Vexo

template <>
struct std::hash<Vexo::VexoBundleObject> {
    std::size_t operator()(const Vexo::VexoBundleObject& value) const noexcept { return value.GetHashCode(); }
};
