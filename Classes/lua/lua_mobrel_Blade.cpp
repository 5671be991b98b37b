#include "Classes/guiEX/Blade.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/render/Texture2D.h"

namespace {

// The first argument of Blade.create: a texture file or a texture (one
// script function for the two native forms, which take as many arguments).
struct BladeTexture {
    const char* file = nullptr;
    eng::Texture2D* texture = nullptr;
};

} // namespace

template <> struct eng::LuaValue<BladeTexture> {
    using Stored = BladeTexture;
    static bool read(lua_State* state, int index, Stored& out) {
        if (lua_type(state, index) == LUA_TSTRING)
            return LuaValue<const char*>::read(state, index, out.file);
        return LuaValue<eng::Texture2D*>::read(state, index, out.texture);
    }
    static const char* luaName() { return "string|eng.Texture2D"; }
};

namespace {

Blade* CreateBlade(BladeTexture texture, float stroke, int maxPoints) {
    return texture.file ? Blade::create(texture.file, stroke, maxPoints)
                        : Blade::create(texture.texture, stroke, maxPoints);
}

} // namespace

const eng::BindingClass& BladeBinding() {
    static const eng::BindingClass binding =
        mobrelClass<Blade>("Blade")
            .base("eng.Layer")
            .doc("A sword-swipe trail: push touch positions, the newest end is widest; points "
                 "drain away on a timer.")
            .function<&CreateBlade>("create",
                                    "texture file or texture, stroke (pixels), max points; nil "
                                    "when the texture is missing")
            .function<&Blade::autoCleanup>("autoCleanup",
                                           "remove the blade once drained (draining at 1/60 s "
                                           "per point unless an interval is set)")
            .function<&Blade::clear>("clear", "forget every point")
            .function<&Blade::getDrainInterval>("getDrainInterval", "seconds")
            .function<&Blade::getStroke>("getStroke", "pixels")
            .function<&Blade::getTexture>("getTexture", "")
            .function<&Blade::push>("push", "{x, y}: a touch position at the newest end")
            .function<&Blade::setDrainInterval>("setDrainInterval",
                                                "seconds between drained points; 0 stops")
            .function<&Blade::setStroke>("setStroke", "pixels: the width at the newest point")
            .function<&Blade::setTexture>("setTexture", "texture")
            .build();
    return binding;
}
