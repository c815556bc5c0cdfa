#pragma once

#include "ManifestReader.h"
#include "Resource.h"
#include "ResourceList.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rescomp {

// Reads the files a resource list names into resources. Icons become their images (RT_ICON,
// numbered 1, 2, ... across the list) and a group (RT_GROUP_ICON) under the listed name; every
// manifest is read, and the first named 1, the program's own, gives the table's requests.
class ResourceCompiler {
public:
    // Throws RescompError naming the list line of a missing file, a malformed icon or manifest
    // or a resource listed twice.
    static ResourceCompiler Compile(const ResourceList& list);

    const std::vector<Resource>& Resources() const { return resources_; }
    const ManifestRequests& Manifest() const { return manifest_; }
    // Every file read, for rebuilding when one changes.
    const std::vector<std::filesystem::path>& Inputs() const { return inputs_; }

private:
    void AddFile(const ListEntry& entry);
    void AddIcon(const ListEntry& entry, const std::vector<std::uint8_t>& file);
    void ReadManifestOf(const ListEntry& entry, const std::vector<std::uint8_t>& file);
    void Add(Resource resource, const std::string& where);

    std::vector<Resource> resources_;
    std::vector<std::filesystem::path> inputs_;
    ManifestRequests manifest_;
    bool programManifestRead_ = false;
    std::uint32_t nextIconId_ = 1;
};

} // namespace rescomp
