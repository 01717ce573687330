#pragma once
// The form of a reply type: a JSON value with every field its record reads given (one item in each
// list and map, optionals present), as a reply that fills the record would carry it. The tests that
// damage replies field by field start from it. A type that reads itself may give its own form with
// a static `form()`; one that does not has the empty record's form.

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/json_record.h"

namespace data {

namespace detail {

// Deep enough for every reply's nesting, and an end for a record that holds its own type.
inline constexpr int kFormDepth = 8;

template <class T>
struct IsLenient : std::false_type {};
template <class T>
struct IsLenient<Lenient<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T>
struct IsTextMap<std::map<std::string, T>> : std::true_type {};

template <class T>
nlohmann::json formOf(int depth);

class FieldForms {
public:
    FieldForms(nlohmann::json& out, int depth) : out_(out), depth_(depth) {}
    template <class T>
    void operator()(const char* name, const T&)
    {
        out_[name] = formOf<T>(depth_);
    }
    template <class T>
    void operator()(const char* name, const T&, Span /*span*/)
    {
        out_[name] = formOf<T>(depth_);
    }
    void require(const char*) {}

private:
    nlohmann::json& out_;
    int depth_;
};

template <class T>
nlohmann::json formOf(int depth)
{
    if (depth <= 0) {
        return nullptr;
    }
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return nlohmann::json::object(); // an open value: its shape is nobody's to say
    } else if constexpr (std::is_same_v<T, bool>) {
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "1";
    } else if constexpr (std::is_integral_v<T>) {
        return 1;
    } else if constexpr (std::is_floating_point_v<T>) {
        return 1.5;
    } else if constexpr (JsonRecord<T>) {
        nlohmann::json out = nlohmann::json::object();
        T scratch{};
        FieldForms forms(out, depth - 1);
        T::visit(scratch, forms);
        return out;
    } else if constexpr (requires { T::form(); }) {
        return T::form();
    } else if constexpr (IsLenient<T>::value) {
        return formOf<typename decltype(T::value)::value_type>(depth);
    } else if constexpr (IsOptional<T>::value) {
        return formOf<typename T::value_type>(depth);
    } else if constexpr (IsList<T>::value) {
        return nlohmann::json::array({formOf<typename T::value_type>(depth - 1)});
    } else if constexpr (IsTextMap<T>::value) {
        return nlohmann::json{{"1", formOf<typename T::mapped_type>(depth - 1)}};
    } else {
        return nlohmann::json::object();
    }
}

} // namespace detail

template <class T>
nlohmann::json replyForm()
{
    return detail::formOf<T>(detail::kFormDepth);
}

} // namespace data
