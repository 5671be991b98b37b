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

// "integer" → "integer", "eng.Ref" → "eng.Ref", "(integer, string)" → parameter list.
std::string luaLsParameters(const std::string& signature) {
    std::string inside = signature.substr(1, signature.find(')') - 1);
    std::string parameters;
    int index = 0;
    size_t start = 0;
    while (start < inside.size()) {
        size_t end = inside.find(", ", start);
        if (end == std::string::npos) end = inside.size();
        ++index;
        parameters += (index > 1 ? ", " : "") + std::string("arg") + std::to_string(index) +
                      ": " + inside.substr(start, end - start);
        start = end + 2;
    }
    return parameters;
}

std::string luaLsResult(const std::string& signature) {
    size_t arrow = signature.find(" -> ");
    return arrow == std::string::npos ? "" : signature.substr(arrow + 4);
}

} // namespace

std::string luaApiReference(const std::string& title,
                            const std::vector<const BindingClass*>& classes) {
    std::string text = "# " + title + "\n\n"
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
    std::string text = "---@meta\n-- Generated from the registered binding tables; do not edit by hand.\n";
    for (const BindingClass* owner : classes) {
        text += "\n";
        if (!owner->isModule) {
            text += "---@class " + owner->scriptType;
            if (!owner->baseType.empty()) text += " : " + owner->baseType;
            text += "\n";
        }
        text += owner->qualifiedName() + " = {}\n";
        for (const BindingFunction& function : owner->functions) {
            for (const BindingOverload& form : function.overloads) {
                std::string signature = form.describe();
                if (!function.doc.empty()) text += "--- " + function.doc + "\n";
                std::string result = luaLsResult(signature);
                if (!result.empty()) text += "---@return " + result + "\n";
                std::string separator = function.shape == BindingShape::Module ? "." : ":";
                text += "function " + owner->qualifiedName() + separator + function.name + "(" +
                        luaLsParameters(signature) + ") end\n";
            }
        }
    }
    return text;
}

} // namespace eng
