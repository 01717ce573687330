#pragma once
// Form bodies as the client posts them: "name=value" pairs joined by "&"; names and values are
// percent-decoded after the split, so an encoded "&" or "=" stays inside its value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

struct FormField {
    std::string name;
    std::string value;
    bool hasValue = false; // "name=" (empty value) versus a bare "name"
};

using Form = std::vector<FormField>;

// Splits a body or query. The value of `params` is an object literal whose quoted texts may hold
// "&"; quotes are honoured there so that such a text stays whole.
Form parseForm(std::string_view text);

// The value of the first field called name.
std::optional<std::string> formValue(const Form& form, std::string_view name);

// The text with the values of the secret fields, and of the secret keys inside `params`, masked
// (host/util/secret_names.h): what the request log keeps.
std::string maskForm(std::string_view text);

} // namespace devserver
