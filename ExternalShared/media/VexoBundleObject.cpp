/*
 * Resolves a bundle reference in steps: the bundle id gives the bundle, and the bundle gives the
 * manifest entry for the GUID and file id. The const getters fill mutable members on first use, so
 * even reads of one shared reference need a single thread or a lock.
 */
#include "ExternalShared/media/VexoBundleObject.h"

#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/media/VexoBundle.h"

#include <functional>

namespace Vexo {

VexoBundleObject::VexoBundleObject(std::string guid, int fileID, int bundleID)
    : m_GUID(std::move(guid)), m_FileID(fileID), m_BundleID(bundleID) {}

void VexoBundleObject::SetGUID(const std::string& value) {
    // Setting the value already held keeps the cached key and entry.
    if (value == m_GUID) return;
    m_GUID = value;
    ClearCaches();
}

void VexoBundleObject::SetFileID(int value) {
    if (value == m_FileID) return;
    m_FileID = value;
    ClearCaches();
}

void VexoBundleObject::SetBundleID(int value) {
    if (value == m_BundleID) return;
    m_BundleID = value;
    ClearCaches();
}

void VexoBundleObject::ClearCaches() {
    m_Key.reset();
    m_Manifest.reset();
}

void VexoBundleObject::ReCache() { ClearCaches(); }

const std::string& VexoBundleObject::Key() const {
    // GUID "ab" with the default file id gives "ab_21300000".
    if (!m_Key) m_Key = m_GUID + "_" + std::to_string(m_FileID);
    return *m_Key;
}

std::shared_ptr<VexoBundle> VexoBundleObject::Bundle() const {
    if (!m_bundle) m_bundle = AssetBundles::GetBundle(m_BundleID);
    return m_bundle;
}

std::shared_ptr<VexoBundleManifestEntry> VexoBundleObject::Manifest() const {
    // Only a found entry stops the lookup; null is indistinguishable from not yet asked.
    if (!m_Manifest) ReloadManifest();
    return m_Manifest;
}

void VexoBundleObject::ReloadManifest() const { m_Manifest = Bundle()->GetManifestEntry(*this); }

std::string VexoBundleObject::ToString() const {
    return "GUID: " + m_GUID + ", FileID: " + std::to_string(m_FileID) + ", BundleID: " + std::to_string(m_BundleID);
}

// Leaves out the bundle id just as Equal does, so equal references hash alike. An empty GUID with
// file id 5 gives 1 ^ 5 = 4.
std::size_t VexoBundleObject::GetHashCode() const {
    std::size_t hash = 1;
    if (!m_GUID.empty()) hash ^= std::hash<std::string>{}(m_GUID);
    if (m_FileID != 0) hash ^= static_cast<std::size_t>(static_cast<unsigned>(m_FileID));
    return hash;
}

bool VexoBundleObject::Equal(const VexoBundleObject* a, const VexoBundleObject* b) {
    // Also makes two null pointers equal.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->m_GUID == b->m_GUID && a->m_FileID == b->m_FileID;
}

} // namespace Vexo
