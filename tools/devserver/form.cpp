/*
 * Splits a posted text into fields in one pass from left to right, keeping their order and
 * duplicates, which is why formValue answers with the first match.
 */
#include "devserver/form.h"

#include "host/util/form_text.h"
#include "host/util/secret_names.h"

namespace devserver {

Form parseForm(std::string_view text)
{
    Form form;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nameEnd = pos;
        while (nameEnd < text.size() && text[nameEnd] != '=' && text[nameEnd] != '&') {
            ++nameEnd;
        }
        FormField field;
        field.name = host::percentDecode(text.substr(pos, nameEnd - pos));
        if (nameEnd < text.size() && text[nameEnd] == '=') {
            field.hasValue = true;
            // The name must be decoded before this point, as it decides whether quotes count in
            // finding the value's end.
            std::size_t end = host::formValueEnd(text, nameEnd + 1, field.name == "params");
            field.value = host::percentDecode(text.substr(nameEnd + 1, end - nameEnd - 1));
            pos = end;
        } else {
            pos = nameEnd;
        }
        // An empty piece is dropped, so "a=1&&b=2" gives two fields, but "=x" stays as a field
        // without a name.
        if (!field.name.empty() || field.hasValue) {
            form.push_back(std::move(field));
        }
        if (pos < text.size()) {
            ++pos; // '&'
        }
    }
    return form;
}

std::optional<std::string> formValue(const Form& form, std::string_view name)
{
    for (const auto& f : form) {
        if (f.name == name) {
            return f.value;
        }
    }
    return std::nullopt;
}

std::string maskForm(std::string_view text)
{
    return host::maskSecrets(text);
}

} // namespace devserver
