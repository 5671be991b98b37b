#include "engine/script/LuaApiReference.h"

#include "engine/script/LuaBindingKit.h"

namespace eng {

namespace {

const char* shapeName(BindingShape shape) {
    switch (shape) {
    case BindingShape::Object:
        return "object";
    case BindingShape::Class:
        return "class";
    case BindingShape::New:
        return "new";
    case BindingShape::Module:
        return "function";
    }
    return "";
}

// How scripts write the call: obj:f(...), Class:f(...), Class:new(), mod.f(...).
std::string callForm(const BindingClass& owner, const BindingFunction& function) {
    switch (function.shape) {
    case BindingShape::Object:
        return "obj:" + function.name;
    case BindingShape::Module:
        return owner.qualifiedName() + "." + function.name;
    default:
        return owner.qualifiedName() + ":" + function.name;
    }
}

std::string classHeading(const BindingClass& owner) {
    std::string heading = "## " + owner.qualifiedName() + "\n\n";
    if (owner.isModule) return heading + "Module table.";
    heading += "Script type `" + owner.scriptType + "`";
    if (!owner.baseType.empty()) heading += ", based on `" + owner.baseType + "`";
    return heading + ".";
}

// The types of a described overload: "(integer, string) -> boolean" gives
// {"integer", "string"}.
std::vector<std::string> parameterTypes(const std::string& signature) {
    std::string inside = signature.substr(1, signature.find(')') - 1);
    std::vector<std::string> types;
    size_t start = 0;
    while (start < inside.size()) {
        size_t end = inside.find(", ", start);
        if (end == std::string::npos) end = inside.size();
        types.push_back(inside.substr(start, end - start));
        start = end + 2;
    }
    return types;
}

std::string resultType(const std::string& signature) {
    size_t arrow = signature.find(" -> ");
    return arrow == std::string::npos ? "" : signature.substr(arrow + 4);
}

std::string argumentName(size_t index) { return "arg" + std::to_string(index + 1); }

// "fun(arg1: integer): boolean", for the other overloads of a function.
std::string luaLsOverload(const std::string& signature) {
    std::vector<std::string> types = parameterTypes(signature);
    std::string text = "fun(";
    for (size_t i = 0; i < types.size(); ++i)
        text += (i ? ", " : "") + argumentName(i) + ": " + types[i];
    text += ")";
    std::string result = resultType(signature);
    return result.empty() ? text : text + ": " + result;
}

// The annotated declaration of one function: its last overload in full, the
// others as @overload lines.
std::string luaLsFunction(const BindingClass& owner, const BindingFunction& function) {
    std::string text = function.doc.empty() ? "" : "--- " + function.doc + "\n";
    const std::string main = function.overloads.back().describe();
    std::vector<std::string> types = parameterTypes(main);
    for (size_t i = 0; i < types.size(); ++i)
        text += "---@param " + argumentName(i) + " " + types[i] + "\n";
    std::string result = resultType(main);
    if (!result.empty()) text += "---@return " + result + "\n";
    for (size_t i = 0; i + 1 < function.overloads.size(); ++i)
        text += "---@overload " + luaLsOverload(function.overloads[i].describe()) + "\n";
    std::string separator = function.shape == BindingShape::Module ? "." : ":";
    text += "function " + owner.qualifiedName() + separator + function.name + "(";
    for (size_t i = 0; i < types.size(); ++i)
        text += (i ? ", " : "") + argumentName(i);
    return text + ") end\n";
}

} // namespace

std::string luaApiReference(const std::string& title,
                            const std::vector<const BindingClass*>& classes) {
    std::string text = "# " + title +
                       "\n\n"
                       "Generated from the registered binding tables; do not edit by hand.\n";
    for (const BindingClass* owner : classes) {
        text += "\n" + classHeading(*owner) + (owner->doc.empty() ? "" : " " + owner->doc) + "\n\n";
        text += "| call | kind | arguments → result | |\n|---|---|---|---|\n";
        for (const BindingFunction& function : owner->functions)
            for (const BindingOverload& form : function.overloads)
                text += "| `" + callForm(*owner, function) + "` | " + shapeName(function.shape) +
                        " | `" + form.describe() + "` | " + function.doc + " |\n";
    }
    return text;
}

std::string luaLsStubs(const std::vector<const BindingClass*>& classes) {
    std::string text =
        "---@meta\n-- Generated from the registered binding tables; do not edit by hand.\n";
    for (const BindingClass* owner : classes) {
        text += "\n";
        if (!owner->isModule) {
            text += "---@class " + owner->scriptType;
            if (!owner->baseType.empty()) text += " : " + owner->baseType;
            text += "\n";
        }
        text += owner->qualifiedName() + " = {}\n";
        for (const BindingFunction& function : owner->functions)
            text += luaLsFunction(*owner, function);
    }
    return text;
}

} // namespace eng
