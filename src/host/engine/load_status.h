#pragma once
// Outcome of loading a resource file (sprite sheet, particle definition): success, or the reason.
// A missing file is told apart from a malformed one, since missing art is normal here.

#include <string>
#include <utility>

namespace host {

class LoadStatus {
public:
    static LoadStatus success() { return {}; }
    static LoadStatus missingFile(std::string reason) { return LoadStatus(std::move(reason), true); }
    static LoadStatus malformed(std::string reason) { return LoadStatus(std::move(reason), false); }

    bool ok() const { return error_.empty(); }
    explicit operator bool() const { return ok(); }
    // The file was not there (not a fault of its contents).
    bool isMissing() const { return missing_; }
    // "file: field: what is wrong"; empty on success.
    const std::string& error() const { return error_; }

private:
    LoadStatus() = default;
    LoadStatus(std::string e, bool missing) : error_(std::move(e)), missing_(missing) {}

    std::string error_;
    bool missing_ = false;
};

} // namespace host
