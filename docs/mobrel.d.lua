---@meta
-- Generated from the registered binding tables; do not edit by hand.

eng = {}
--- raise the named custom event
---@param arg1 string
function eng.dispatchCustomEvent(arg1) end
--- the writable directory, ending in "/"
---@return string
function eng.getWritablePath() end
--- call fn(dt) every interval seconds (0: every frame) until unscheduled; returns the entry id
---@param arg1 function
---@param arg2 number
---@param arg3 boolean
---@return integer
function eng.scheduleScriptFunc(arg1, arg2, arg3) end
--- stop a scheduled script function
---@param arg1 integer
function eng.unscheduleScriptEntry(arg1) end

---@class eng.Ref
eng.Ref = {}
--- keep the object alive until a matching release
function eng.Ref:retain() end
--- drop one reference
function eng.Ref:release() end
--- the current reference count
---@return integer
function eng.Ref:getReferenceCount() end

eng.UserDefault = {}
--- the stored boolean (default false)
---@param arg1 string
---@param arg2 boolean
---@return boolean
---@overload fun(arg1: string): boolean
function eng.UserDefault.getBoolForKey(arg1, arg2) end
--- store a boolean
---@param arg1 string
---@param arg2 boolean
function eng.UserDefault.setBoolForKey(arg1, arg2) end
--- the stored integer (default 0)
---@param arg1 string
---@param arg2 integer
---@return integer
---@overload fun(arg1: string): integer
function eng.UserDefault.getIntegerForKey(arg1, arg2) end
--- store an integer
---@param arg1 string
---@param arg2 integer
function eng.UserDefault.setIntegerForKey(arg1, arg2) end
--- the stored float (default 0)
---@param arg1 string
---@param arg2 number
---@return number
---@overload fun(arg1: string): number
function eng.UserDefault.getFloatForKey(arg1, arg2) end
--- store a float
---@param arg1 string
---@param arg2 number
function eng.UserDefault.setFloatForKey(arg1, arg2) end
--- the stored double (default 0)
---@param arg1 string
---@param arg2 number
---@return number
---@overload fun(arg1: string): number
function eng.UserDefault.getDoubleForKey(arg1, arg2) end
--- store a double
---@param arg1 string
---@param arg2 number
function eng.UserDefault.setDoubleForKey(arg1, arg2) end
--- the stored text (default "")
---@param arg1 string
---@param arg2 string
---@return string
---@overload fun(arg1: string): string
function eng.UserDefault.getStringForKey(arg1, arg2) end
--- store a text
---@param arg1 string
---@param arg2 string
function eng.UserDefault.setStringForKey(arg1, arg2) end

---@class eng.Node : eng.Ref
eng.Node = {}
--- a new empty node
---@return userdata
function eng.Node:create() end
--- position of the anchor point in the parent: {x, y} or x, y
---@param arg1 number
---@param arg2 number
---@overload fun(arg1: Vec2)
function eng.Node:setPosition(arg1, arg2) end
--- {x, y}
---@return Vec2
function eng.Node:getPosition() end
--- x of the position
---@return number
function eng.Node:getPositionX() end
--- y of the position
---@return number
function eng.Node:getPositionY() end
--- set x of the position
---@param arg1 number
function eng.Node:setPositionX(arg1) end
--- set y of the position
---@param arg1 number
function eng.Node:setPositionY(arg1) end
--- {x, y} in units of the content size
---@param arg1 Vec2
function eng.Node:setAnchorPoint(arg1) end
--- {x, y}
---@return Vec2
function eng.Node:getAnchorPoint() end
--- true: the position is the bottom-left corner
---@param arg1 boolean
function eng.Node:ignoreAnchorPointForPosition(arg1) end
--- {width, height} in points
---@param arg1 Size
function eng.Node:setContentSize(arg1) end
--- {width, height}
---@return Size
function eng.Node:getContentSize() end
--- scale (both axes) or scaleX, scaleY
---@param arg1 number
---@param arg2 number
---@overload fun(arg1: number)
function eng.Node:setScale(arg1, arg2) end
--- scale x
---@return number
function eng.Node:getScale() end
--- scale along x
---@param arg1 number
function eng.Node:setScaleX(arg1) end
--- scale along y
---@param arg1 number
function eng.Node:setScaleY(arg1) end
--- scale along x
---@return number
function eng.Node:getScaleX() end
--- scale along y
---@return number
function eng.Node:getScaleY() end
--- degrees, clockwise
---@param arg1 number
function eng.Node:setRotation(arg1) end
--- degrees, clockwise
---@return number
function eng.Node:getRotation() end
--- degrees
---@param arg1 number
function eng.Node:setSkewX(arg1) end
--- degrees
---@param arg1 number
function eng.Node:setSkewY(arg1) end
--- degrees
---@return number
function eng.Node:getSkewX() end
--- degrees
---@return number
function eng.Node:getSkewY() end
--- an invisible node and its children are not drawn
---@param arg1 boolean
function eng.Node:setVisible(arg1) end
---@return boolean
function eng.Node:isVisible() end
--- order among siblings
---@param arg1 integer
function eng.Node:setLocalZOrder(arg1) end
--- the same as setLocalZOrder
---@param arg1 integer
function eng.Node:setZOrder(arg1) end
--- order among siblings
---@return integer
function eng.Node:getLocalZOrder() end
--- order of the node's drawing in the frame
---@param arg1 number
function eng.Node:setGlobalZOrder(arg1) end
---@return number
function eng.Node:getGlobalZOrder() end
--- an integer tag
---@param arg1 integer
function eng.Node:setTag(arg1) end
--- -1 when none
---@return integer
function eng.Node:getTag() end
--- a name
---@param arg1 string
function eng.Node:setName(arg1) end
---@return string
function eng.Node:getName() end
--- child [, z [, tag]]
---@param arg1 userdata
---@param arg2 integer
---@param arg3 integer
---@overload fun(arg1: userdata)
---@overload fun(arg1: userdata, arg2: integer)
function eng.Node:addChild(arg1, arg2, arg3) end
--- the first child with the tag, or nil
---@param arg1 integer
---@return userdata
function eng.Node:getChildByTag(arg1) end
--- the first child with the name, or nil
---@param arg1 string
---@return userdata
function eng.Node:getChildByName(arg1) end
--- array of the children in drawing order
---@return userdata[]
function eng.Node:getChildren() end
---@return integer
function eng.Node:getChildrenCount() end
--- the parent, or nil
---@return userdata
function eng.Node:getParent() end
--- child [, cleanup (default true)]
---@param arg1 userdata
---@param arg2 boolean
---@overload fun(arg1: userdata)
function eng.Node:removeChild(arg1, arg2) end
--- tag, cleanup
---@param arg1 integer
---@param arg2 boolean
function eng.Node:removeChildByTag(arg1, arg2) end
--- and stop its actions and schedules
function eng.Node:removeFromParent() end
--- cleanup
---@param arg1 boolean
function eng.Node:removeFromParentAndCleanup(arg1) end
--- with cleanup
function eng.Node:removeAllChildren() end
--- cleanup
---@param arg1 boolean
function eng.Node:removeAllChildrenWithCleanup(arg1) end
--- child, z
---@param arg1 userdata
---@param arg2 integer
function eng.Node:reorderChild(arg1, arg2) end
--- world point -> node point
---@param arg1 Vec2
---@return Vec2
function eng.Node:convertToNodeSpace(arg1) end
--- node point -> world point
---@param arg1 Vec2
---@return Vec2
function eng.Node:convertToWorldSpace(arg1) end
--- world point -> point from the anchor
---@param arg1 Vec2
---@return Vec2
function eng.Node:convertToNodeSpaceAR(arg1) end
--- point from the anchor -> world point
---@param arg1 Vec2
---@return Vec2
function eng.Node:convertToWorldSpaceAR(arg1) end
--- {x, y, width, height} in the parent
---@return Rect
function eng.Node:getBoundingBox() end
--- true between enter and exit
---@return boolean
function eng.Node:isRunning() end
--- start an action on the node; returns it
---@param arg1 userdata
---@return userdata
function eng.Node:runAction(arg1) end
function eng.Node:stopAllActions() end
--- action
---@param arg1 userdata
function eng.Node:stopAction(arg1) end
--- tag
---@param arg1 integer
function eng.Node:stopActionByTag(arg1) end
--- tag -> action or nil
---@param arg1 integer
---@return userdata
function eng.Node:getActionByTag(arg1) end
---@return integer
function eng.Node:getNumberOfRunningActions() end
--- pause the node's actions and schedules
function eng.Node:pause() end
--- resume them
function eng.Node:resume() end
--- fn(event) with "enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"
---@param arg1 function
function eng.Node:registerScriptHandler(arg1) end
function eng.Node:unregisterScriptHandler() end
--- fn(dt) every frame while the node runs; priority
---@param arg1 function
---@param arg2 integer
function eng.Node:scheduleUpdateWithPriorityLua(arg1, arg2) end
--- stop the node's update
function eng.Node:unscheduleUpdate() end

---@class eng.ColorNode : eng.Node
eng.ColorNode = {}
--- {r, g, b}
---@param arg1 Color3B
function eng.ColorNode:setColor(arg1) end
--- {r, g, b}
---@return Color3B
function eng.ColorNode:getColor() end
--- the colour after cascading
---@return Color3B
function eng.ColorNode:getDisplayedColor() end
--- 0 to 255
---@param arg1 integer
function eng.ColorNode:setOpacity(arg1) end
--- 0 to 255
---@return integer
function eng.ColorNode:getOpacity() end
--- after cascading
---@return integer
function eng.ColorNode:getDisplayedOpacity() end
---@param arg1 boolean
function eng.ColorNode:setCascadeColorEnabled(arg1) end
---@return boolean
function eng.ColorNode:isCascadeColorEnabled() end
---@param arg1 boolean
function eng.ColorNode:setCascadeOpacityEnabled(arg1) end
---@return boolean
function eng.ColorNode:isCascadeOpacityEnabled() end
---@param arg1 boolean
function eng.ColorNode:setOpacityModifyRGB(arg1) end
---@return boolean
function eng.ColorNode:isOpacityModifyRGB() end

---@class eng.Scene : eng.Node
eng.Scene = {}
--- a new scene
---@return userdata
function eng.Scene:create() end

---@class eng.Layer : eng.ColorNode
eng.Layer = {}
--- a new layer
---@return userdata
function eng.Layer:create() end
--- the layer's touch handler hears touches
---@param arg1 boolean
function eng.Layer:setTouchEnabled(arg1) end
---@return boolean
function eng.Layer:isTouchEnabled() end
--- 0: by drawing order (front-most first); else a fixed priority, below 0 before the drawing order
---@param arg1 integer
function eng.Layer:setTouchPriority(arg1) end
---@return integer
function eng.Layer:getTouchPriority() end
--- a claimed touch goes no further (default true)
---@param arg1 boolean
function eng.Layer:setSwallowsTouches(arg1) end
---@return boolean
function eng.Layer:isSwallowsTouches() end
--- fn(kind, x, y) [, swallows [, priority]]: kind "began", "moved", "ended" or "cancelled"; return true on "began" to claim the touch
---@param arg1 function
---@param arg2 boolean
---@param arg3 integer
---@overload fun(arg1: function)
---@overload fun(arg1: function, arg2: boolean)
function eng.Layer:registerScriptTouchHandler(arg1, arg2, arg3) end
function eng.Layer:unregisterScriptTouchHandler() end
--- the layer's key handler hears back and menu
---@param arg1 boolean
function eng.Layer:setKeypadEnabled(arg1) end
---@return boolean
function eng.Layer:isKeypadEnabled() end
--- fn(key) with "backClicked" or "menuClicked" when the key is released
---@param arg1 function
function eng.Layer:registerScriptKeypadHandler(arg1) end
function eng.Layer:unregisterScriptKeypadHandler() end

---@class eng.LayerColor : eng.Layer
eng.LayerColor = {}
--- [{r, g, b, a} [, width, height]]
---@param arg1 Color4B
---@param arg2 number
---@param arg3 number
---@return userdata
---@overload fun(): userdata
---@overload fun(arg1: Color4B): userdata
function eng.LayerColor:create(arg1, arg2, arg3) end
--- points
---@param arg1 number
function eng.LayerColor:changeWidth(arg1) end
--- points
---@param arg1 number
function eng.LayerColor:changeHeight(arg1) end
--- width, height
---@param arg1 number
---@param arg2 number
function eng.LayerColor:changeWidthAndHeight(arg1, arg2) end

---@class eng.Sprite : eng.ColorNode
eng.Sprite = {}
--- [file [, rect]]; nil when the file cannot be loaded
---@param arg1 string
---@param arg2 Rect
---@return userdata
---@overload fun(): userdata
---@overload fun(arg1: string): userdata
function eng.Sprite:create(arg1, arg2) end
--- texture [, rect, rotated]
---@param arg1 userdata
---@param arg2 Rect
---@param arg3 boolean
---@return userdata
---@overload fun(arg1: userdata): userdata
function eng.Sprite:createWithTexture(arg1, arg2, arg3) end
--- frame
---@param arg1 userdata
---@return userdata
function eng.Sprite:createWithSpriteFrame(arg1) end
--- a frame name of the sprite-frame cache; nil if unknown
---@param arg1 string
---@return userdata
function eng.Sprite:createWithSpriteFrameName(arg1) end
--- texture
---@param arg1 userdata
function eng.Sprite:setTexture(arg1) end
---@return userdata
function eng.Sprite:getTexture() end
--- {x, y, width, height} of the texture, in points
---@param arg1 Rect
function eng.Sprite:setTextureRect(arg1) end
---@return Rect
function eng.Sprite:getTextureRect() end
--- frame
---@param arg1 userdata
function eng.Sprite:setSpriteFrame(arg1) end
--- a frame of what the sprite shows
---@return userdata
function eng.Sprite:getSpriteFrame() end
--- frame
---@param arg1 userdata
---@return boolean
function eng.Sprite:isFrameDisplayed(arg1) end
---@param arg1 boolean
function eng.Sprite:setFlippedX(arg1) end
---@param arg1 boolean
function eng.Sprite:setFlippedY(arg1) end
---@return boolean
function eng.Sprite:isFlippedX() end
---@return boolean
function eng.Sprite:isFlippedY() end

---@class eng.SpriteFrame : eng.Ref
eng.SpriteFrame = {}
--- texture file, rect
---@param arg1 string
---@param arg2 Rect
---@return userdata
function eng.SpriteFrame:create(arg1, arg2) end
--- texture, rect
---@param arg1 userdata
---@param arg2 Rect
---@return userdata
function eng.SpriteFrame:createWithTexture(arg1, arg2) end
---@return Rect
function eng.SpriteFrame:getRect() end
---@return boolean
function eng.SpriteFrame:isRotated() end
---@return Vec2
function eng.SpriteFrame:getOffset() end
---@return Size
function eng.SpriteFrame:getOriginalSize() end
---@return userdata
function eng.SpriteFrame:getTexture() end

---@class eng.Texture2D : eng.Ref
eng.Texture2D = {}
---@return integer
function eng.Texture2D:getPixelsWide() end
---@return integer
function eng.Texture2D:getPixelsHigh() end
--- in points
---@return Size
function eng.Texture2D:getContentSize() end
--- 2 RGBA8888, 3 RGB888, 4 RGB565, 8 RGBA4444, ... (see the guide)
---@return integer
function eng.Texture2D:getPixelFormat() end
---@return boolean
function eng.Texture2D:hasPremultipliedAlpha() end
--- linear filtering
function eng.Texture2D:setAntiAliasTexParameters() end
--- nearest filtering
function eng.Texture2D:setAliasTexParameters() end

eng.TextureCache = {}
--- path -> texture, or nil when it cannot be loaded
---@param arg1 string
---@return userdata
function eng.TextureCache.addImage(arg1) end
--- path -> texture or nil
---@param arg1 string
---@return userdata
function eng.TextureCache.getTextureForKey(arg1) end
--- path
---@param arg1 string
function eng.TextureCache.removeTextureForKey(arg1) end
--- drop the textures nothing else uses
function eng.TextureCache.removeUnusedTextures() end
--- bytes of GL memory
---@return number
function eng.TextureCache.getCachedTextureMemory() end

eng.SpriteFrameCache = {}
--- sheet [, texture file] -> true when the frames were added
---@param arg1 string
---@param arg2 string
---@return boolean
---@overload fun(arg1: string): boolean
function eng.SpriteFrameCache.addSpriteFrames(arg1, arg2) end
--- name -> frame or nil
---@param arg1 string
---@return userdata
function eng.SpriteFrameCache.getSpriteFrame(arg1) end
--- sheet
---@param arg1 string
function eng.SpriteFrameCache.removeSpriteFramesFromFile(arg1) end
function eng.SpriteFrameCache.removeUnusedSpriteFrames() end

eng.Director = {}
--- the first scene
---@param arg1 userdata
function eng.Director.runWithScene(arg1) end
--- replace the running scene
---@param arg1 userdata
function eng.Director.replaceScene(arg1) end
--- run a scene above the current one
---@param arg1 userdata
function eng.Director.pushScene(arg1) end
--- back to the scene below
function eng.Director.popScene() end
--- the running scene or nil
---@return userdata
function eng.Director.getRunningScene() end
--- the design size {width, height}
---@return Size
function eng.Director.getWinSize() end
--- {width, height}
---@return Size
function eng.Director.getVisibleSize() end
--- {x, y}
---@return Vec2
function eng.Director.getVisibleOrigin() end
--- frames run so far
---@return integer
function eng.Director.getTotalFrames() end
--- seconds of the last frame
---@return number
function eng.Director.getDeltaTime() end

---@class eng.Action : eng.Ref
eng.Action = {}
---@return integer
function eng.Action:getTag() end
---@param arg1 integer
function eng.Action:setTag(arg1) end
---@return boolean
function eng.Action:isDone() end
--- the node it runs on, or nil
---@return userdata
function eng.Action:getTarget() end

---@class eng.LabelTTF : eng.Sprite
eng.LabelTTF = {}
--- [text, font, size [, {width, height}, hAlign [, vAlign]]]; hAlign 0 left, 1 centre, 2 right; vAlign 0 top, 1 centre, 2 bottom
---@param arg1 string
---@param arg2 string
---@param arg3 number
---@param arg4 Size
---@param arg5 integer
---@param arg6 integer
---@return userdata
---@overload fun(): userdata
---@overload fun(arg1: string, arg2: string, arg3: number): userdata
---@overload fun(arg1: string, arg2: string, arg3: number, arg4: Size, arg5: integer): userdata
function eng.LabelTTF:create(arg1, arg2, arg3, arg4, arg5, arg6) end
--- UTF-8 text
---@param arg1 string
function eng.LabelTTF:setString(arg1) end
---@return string
function eng.LabelTTF:getString() end
--- a family name or a font file
---@param arg1 string
function eng.LabelTTF:setFontName(arg1) end
---@return string
function eng.LabelTTF:getFontName() end
--- points
---@param arg1 number
function eng.LabelTTF:setFontSize(arg1) end
---@return number
function eng.LabelTTF:getFontSize() end
--- {width, height}: 0x0 fits the text, a width wraps it
---@param arg1 Size
function eng.LabelTTF:setDimensions(arg1) end
---@return Size
function eng.LabelTTF:getDimensions() end
--- 0, 1, 2
---@param arg1 integer
function eng.LabelTTF:setHorizontalAlignment(arg1) end
---@return integer
function eng.LabelTTF:getHorizontalAlignment() end
--- 0, 1, 2
---@param arg1 integer
function eng.LabelTTF:setVerticalAlignment(arg1) end
---@return integer
function eng.LabelTTF:getVerticalAlignment() end

---@class eng.RenderTexture : eng.Node
eng.RenderTexture = {}
--- width, height [, pixel format]; nil when it cannot be made
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@return userdata
---@overload fun(arg1: integer, arg2: integer): userdata
function eng.RenderTexture:create(arg1, arg2, arg3) end
--- start drawing into it, keeping its content
function eng.RenderTexture:begin() end
--- r, g, b, a (0 to 1) [, depth [, stencil]]
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@param arg5 number
---@param arg6 integer
---@overload fun(arg1: number, arg2: number, arg3: number, arg4: number)
---@overload fun(arg1: number, arg2: number, arg3: number, arg4: number, arg5: number)
function eng.RenderTexture:beginWithClear(arg1, arg2, arg3, arg4, arg5, arg6) end
--- node: drawn into the texture in this pass
---@param arg1 userdata
function eng.RenderTexture:drawNode(arg1) end
--- stop drawing into it (end is a Lua keyword)
function eng.RenderTexture:endToLua() end
--- r, g, b, a
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@param arg4 number
function eng.RenderTexture:clear(arg1, arg2, arg3, arg4) end
--- path [, withAlpha (default true)]: a PNG of the content
---@param arg1 string
---@param arg2 boolean
---@return boolean
---@overload fun(arg1: string): boolean
function eng.RenderTexture:saveToFile(arg1, arg2) end
--- the sprite that shows the texture
---@return userdata
function eng.RenderTexture:getSprite() end
---@return userdata
function eng.RenderTexture:getTexture() end

---@class eng.ClippingNode : eng.Node
eng.ClippingNode = {}
--- [stencil]
---@param arg1 userdata
---@return userdata
---@overload fun(): userdata
function eng.ClippingNode:create(arg1) end
--- node
---@param arg1 userdata
function eng.ClippingNode:setStencil(arg1) end
---@return userdata
function eng.ClippingNode:getStencil() end
--- below 1: only stencil pixels of more alpha count
---@param arg1 number
function eng.ClippingNode:setAlphaThreshold(arg1) end
---@return number
function eng.ClippingNode:getAlphaThreshold() end
---@param arg1 boolean
function eng.ClippingNode:setInverted(arg1) end
---@return boolean
function eng.ClippingNode:isInverted() end

---@class eng.FiniteTimeAction : eng.Action
eng.FiniteTimeAction = {}
--- seconds
---@return number
function eng.FiniteTimeAction:getDuration() end
--- seconds
---@param arg1 number
function eng.FiniteTimeAction:setDuration(arg1) end
--- a fresh copy
---@return userdata
function eng.FiniteTimeAction:clone() end
--- the opposite action, or nil
---@return userdata
function eng.FiniteTimeAction:reverse() end

---@class eng.ActionInterval : eng.FiniteTimeAction
eng.ActionInterval = {}
--- seconds run
---@return number
function eng.ActionInterval:getElapsed() end

---@class eng.ActionInstant : eng.FiniteTimeAction
eng.ActionInstant = {}

---@class eng.MoveBy : eng.ActionInterval
eng.MoveBy = {}
--- duration, {x, y}
---@param arg1 number
---@param arg2 Vec2
---@return userdata
function eng.MoveBy:create(arg1, arg2) end

---@class eng.MoveTo : eng.ActionInterval
eng.MoveTo = {}
--- duration, {x, y}
---@param arg1 number
---@param arg2 Vec2
---@return userdata
function eng.MoveTo:create(arg1, arg2) end

---@class eng.ScaleTo : eng.ActionInterval
eng.ScaleTo = {}
--- duration, scale [, scaleY]
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@return userdata
---@overload fun(arg1: number, arg2: number): userdata
function eng.ScaleTo:create(arg1, arg2, arg3) end

---@class eng.ScaleBy : eng.ScaleTo
eng.ScaleBy = {}
--- duration, factor [, factorY]
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@return userdata
---@overload fun(arg1: number, arg2: number): userdata
function eng.ScaleBy:create(arg1, arg2, arg3) end

---@class eng.RotateTo : eng.ActionInterval
eng.RotateTo = {}
--- duration, degrees
---@param arg1 number
---@param arg2 number
---@return userdata
function eng.RotateTo:create(arg1, arg2) end

---@class eng.RotateBy : eng.RotateTo
eng.RotateBy = {}
--- duration, degrees
---@param arg1 number
---@param arg2 number
---@return userdata
function eng.RotateBy:create(arg1, arg2) end

---@class eng.FadeTo : eng.ActionInterval
eng.FadeTo = {}
--- duration, opacity (0 to 255)
---@param arg1 number
---@param arg2 integer
---@return userdata
function eng.FadeTo:create(arg1, arg2) end

---@class eng.FadeIn : eng.FadeTo
eng.FadeIn = {}
--- duration
---@param arg1 number
---@return userdata
function eng.FadeIn:create(arg1) end

---@class eng.FadeOut : eng.FadeTo
eng.FadeOut = {}
--- duration
---@param arg1 number
---@return userdata
function eng.FadeOut:create(arg1) end

---@class eng.TintTo : eng.ActionInterval
eng.TintTo = {}
--- duration, {r, g, b} or duration, r, g, b
---@param arg1 number
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
---@return userdata
---@overload fun(arg1: number, arg2: Color3B): userdata
function eng.TintTo:create(arg1, arg2, arg3, arg4) end

---@class eng.TintBy : eng.TintTo
eng.TintBy = {}
--- duration, dr, dg, db
---@param arg1 number
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
---@return userdata
function eng.TintBy:create(arg1, arg2, arg3, arg4) end

---@class eng.DelayTime : eng.ActionInterval
eng.DelayTime = {}
--- duration
---@param arg1 number
---@return userdata
function eng.DelayTime:create(arg1) end

---@class eng.Sequence : eng.ActionInterval
eng.Sequence = {}
--- {actions} or 2 to 5 actions
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@param arg4 userdata
---@param arg5 userdata
---@return userdata
---@overload fun(arg1: userdata[]): userdata
---@overload fun(arg1: userdata, arg2: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: userdata, arg4: userdata): userdata
function eng.Sequence:create(arg1, arg2, arg3, arg4, arg5) end

---@class eng.Spawn : eng.ActionInterval
eng.Spawn = {}
--- {actions} or 2 to 5 actions
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@param arg4 userdata
---@param arg5 userdata
---@return userdata
---@overload fun(arg1: userdata[]): userdata
---@overload fun(arg1: userdata, arg2: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: userdata, arg4: userdata): userdata
function eng.Spawn:create(arg1, arg2, arg3, arg4, arg5) end

---@class eng.Repeat : eng.ActionInterval
eng.Repeat = {}
--- action, times
---@param arg1 userdata
---@param arg2 integer
---@return userdata
function eng.Repeat:create(arg1, arg2) end

---@class eng.RepeatForever : eng.Action
eng.RepeatForever = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.RepeatForever:create(arg1) end

---@class eng.CallFunc : eng.ActionInstant
eng.CallFunc = {}
--- fn: called with no arguments when the action runs
---@param arg1 function
---@return userdata
function eng.CallFunc:create(arg1) end

---@class eng.EaseIn : eng.ActionInterval
eng.EaseIn = {}
--- action, rate
---@param arg1 userdata
---@param arg2 number
---@return userdata
function eng.EaseIn:create(arg1, arg2) end

---@class eng.EaseOut : eng.ActionInterval
eng.EaseOut = {}
--- action, rate
---@param arg1 userdata
---@param arg2 number
---@return userdata
function eng.EaseOut:create(arg1, arg2) end

---@class eng.EaseInOut : eng.ActionInterval
eng.EaseInOut = {}
--- action, rate
---@param arg1 userdata
---@param arg2 number
---@return userdata
function eng.EaseInOut:create(arg1, arg2) end

---@class eng.EaseSineIn : eng.ActionInterval
eng.EaseSineIn = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.EaseSineIn:create(arg1) end

---@class eng.EaseSineOut : eng.ActionInterval
eng.EaseSineOut = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.EaseSineOut:create(arg1) end

---@class eng.EaseSineInOut : eng.ActionInterval
eng.EaseSineInOut = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.EaseSineInOut:create(arg1) end

---@class eng.EaseBackIn : eng.ActionInterval
eng.EaseBackIn = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.EaseBackIn:create(arg1) end

---@class eng.EaseBackOut : eng.ActionInterval
eng.EaseBackOut = {}
--- action
---@param arg1 userdata
---@return userdata
function eng.EaseBackOut:create(arg1) end

---@class eng.EaseElasticIn : eng.ActionInterval
eng.EaseElasticIn = {}
--- action [, period]
---@param arg1 userdata
---@param arg2 number
---@return userdata
---@overload fun(arg1: userdata): userdata
function eng.EaseElasticIn:create(arg1, arg2) end

---@class eng.EaseElasticOut : eng.ActionInterval
eng.EaseElasticOut = {}
--- action [, period]
---@param arg1 userdata
---@param arg2 number
---@return userdata
---@overload fun(arg1: userdata): userdata
function eng.EaseElasticOut:create(arg1, arg2) end

---@class eng.Animation : eng.Ref
eng.Animation = {}
--- {frames}, delay per frame [, loops]
---@param arg1 userdata[]
---@param arg2 number
---@param arg3 integer
---@return userdata
---@overload fun(arg1: userdata[], arg2: number): userdata
function eng.Animation:createWithSpriteFrames(arg1, arg2, arg3) end
--- frame
---@param arg1 userdata
function eng.Animation:addSpriteFrame(arg1) end
--- seconds
---@param arg1 number
function eng.Animation:setDelayPerUnit(arg1) end
--- seconds
---@return number
function eng.Animation:getDelayPerUnit() end
--- seconds of one play
---@return number
function eng.Animation:getDuration() end
--- plays
---@param arg1 integer
function eng.Animation:setLoops(arg1) end
--- plays
---@return integer
function eng.Animation:getLoops() end
--- give the sprite its frame back at the end
---@param arg1 boolean
function eng.Animation:setRestoreOriginalFrame(arg1) end

---@class eng.Animate : eng.ActionInterval
eng.Animate = {}
--- animation
---@param arg1 userdata
---@return userdata
function eng.Animate:create(arg1) end
---@return userdata
function eng.Animate:getAnimation() end

---@class eng.Scale9Sprite : eng.ColorNode
eng.Scale9Sprite = {}
--- file [, [rect of the file,] capInsets]; nil when the file cannot be loaded
---@param arg1 string
---@param arg2 Rect
---@param arg3 Rect
---@return userdata
---@overload fun(arg1: string): userdata
---@overload fun(arg1: string, arg2: Rect): userdata
function eng.Scale9Sprite:create(arg1, arg2, arg3) end
--- frame [, capInsets]
---@param arg1 userdata
---@param arg2 Rect
---@return userdata
---@overload fun(arg1: userdata): userdata
function eng.Scale9Sprite:createWithSpriteFrame(arg1, arg2) end
--- a frame name of the sprite-frame cache [, capInsets]; nil if unknown
---@param arg1 string
---@param arg2 Rect
---@return userdata
---@overload fun(arg1: string): userdata
function eng.Scale9Sprite:createWithSpriteFrameName(arg1, arg2) end
--- {width, height}: the content size it fills
---@param arg1 Size
function eng.Scale9Sprite:setPreferredSize(arg1) end
---@return Size
function eng.Scale9Sprite:getPreferredSize() end
--- {x, y, width, height}
---@param arg1 Rect
function eng.Scale9Sprite:setCapInsets(arg1) end
--- as set
---@return Rect
function eng.Scale9Sprite:getCapInsets() end
--- the region's untrimmed size
---@return Size
function eng.Scale9Sprite:getOriginalSize() end

---@class eng.ScrollView : eng.Layer
eng.ScrollView = {}
--- {width, height} [, container]
---@param arg1 Size
---@param arg2 userdata
---@return userdata
---@overload fun(arg1: Size): userdata
function eng.ScrollView:create(arg1, arg2) end
--- {x, y} [, animated]: the container's position in the view
---@param arg1 Vec2
---@param arg2 boolean
---@overload fun(arg1: Vec2)
function eng.ScrollView:setContentOffset(arg1, arg2) end
--- {x, y}
---@return Vec2
function eng.ScrollView:getContentOffset() end
--- {x, y}, seconds
---@param arg1 Vec2
---@param arg2 number
function eng.ScrollView:setContentOffsetInDuration(arg1, arg2) end
--- the offset that shows the content's far end
---@return Vec2
function eng.ScrollView:minContainerOffset() end
--- {0, 0}
---@return Vec2
function eng.ScrollView:maxContainerOffset() end
--- {width, height}
---@param arg1 Size
function eng.ScrollView:setViewSize(arg1) end
--- {width, height}
---@return Size
function eng.ScrollView:getViewSize() end
--- the content node
---@return userdata
function eng.ScrollView:getContainer() end
--- a node: the new content
---@param arg1 userdata
function eng.ScrollView:setContainer(arg1) end
--- 0, 1, 2 or -1
---@param arg1 integer
function eng.ScrollView:setDirection(arg1) end
--- 0, 1, 2 or -1
---@return integer
function eng.ScrollView:getDirection() end
--- kept within the min and max scale
---@param arg1 number
function eng.ScrollView:setZoomScale(arg1) end
---@return number
function eng.ScrollView:getZoomScale() end
---@param arg1 number
function eng.ScrollView:setMinScale(arg1) end
---@param arg1 number
function eng.ScrollView:setMaxScale(arg1) end
--- false: drags leave the content where it is
---@param arg1 boolean
function eng.ScrollView:setDragScrollEnabled(arg1) end
---@return boolean
function eng.ScrollView:isDragScrollEnabled() end
--- true: the content shows only inside the view
---@param arg1 boolean
function eng.ScrollView:setClippingToBounds(arg1) end
---@return boolean
function eng.ScrollView:isClippingToBounds() end
--- true while a touch drags the content
---@return boolean
function eng.ScrollView:isDragging() end

---@class eng.TableViewCell : eng.Node
eng.TableViewCell = {}
--- an empty cell
---@return userdata
function eng.TableViewCell:create() end
--- the index shown, from 0
---@return integer
function eng.TableViewCell:getIdx() end
---@param arg1 integer
function eng.TableViewCell:setIdx(arg1) end
--- back to showing no index
function eng.TableViewCell:reset() end

---@class eng.TableView : eng.ScrollView
eng.TableView = {}
--- {width, height} [, container]: a table served by script handlers (none yet: register them, then reloadData)
---@param arg1 Size
---@param arg2 userdata
---@return userdata
---@overload fun(arg1: Size): userdata
function eng.TableView:create(arg1, arg2) end
--- fn, kind: the table's data source and delegate become script functions, one per kind (replacing that kind's). Kinds on eng.TableView, indices from 0: NUMBER_OF_CELLS fn(table) returns the count; CELL_SIZE fn(table, idx) returns width, height; CELL_AT_INDEX fn(table, idx) returns a TableViewCell (table:dequeueCell() or eng.TableViewCell:create()); CELL_TOUCHED fn(table, cell, x, y), the point in the cell; CELL_HIGHLIGHT, CELL_UNHIGHLIGHT, CELL_WILL_RECYCLE fn(table, cell); SCROLL fn(table). A bad answer is logged and taken as 0 cells, 0 x 0 or an empty cell. Without kind: the node's enter/exit handler
---@param arg1 function
---@overload fun(arg1: function, arg2: integer)
function eng.TableView:registerScriptHandler(arg1) end
--- kind: that kind's function goes; without kind: the node's handler
---@overload fun(arg1: integer)
function eng.TableView:unregisterScriptHandler() end
--- asks the data source for everything again
function eng.TableView:reloadData() end
--- index: re-made when in view
---@param arg1 integer
function eng.TableView:updateCellAtIndex(arg1) end
--- index, after the data source gained it
---@param arg1 integer
function eng.TableView:insertCellAtIndex(arg1) end
--- index, after the data source lost it
---@param arg1 integer
function eng.TableView:removeCellAtIndex(arg1) end
--- index: the cell shown, or nil
---@param arg1 integer
---@return userdata
function eng.TableView:cellAtIndex(arg1) end
--- a free cell to reuse, or nil
---@return userdata
function eng.TableView:dequeueCell() end
--- 0 or 1
---@param arg1 integer
function eng.TableView:setVerticalFillOrder(arg1) end
--- 0 or 1
---@return integer
function eng.TableView:getVerticalFillOrder() end

---@class eng.MenuItem : eng.ColorNode
eng.MenuItem = {}
--- an item without content
---@return userdata
function eng.MenuItem:create() end
--- fn(tag, item) when the item is activated
---@param arg1 function
function eng.MenuItem:registerScriptTapHandler(arg1) end
function eng.MenuItem:unregisterScriptTapHandler() end
--- run the tap handler of an enabled item
function eng.MenuItem:activate() end
--- show the item as under the finger
function eng.MenuItem:selected() end
--- show it as not
function eng.MenuItem:unselected() end
---@return boolean
function eng.MenuItem:isSelected() end
--- a disabled item ignores touches
---@param arg1 boolean
function eng.MenuItem:setEnabled(arg1) end
---@return boolean
function eng.MenuItem:isEnabled() end
--- {x, y, width, height} in the menu, where touches hit
---@return Rect
function eng.MenuItem:rect() end

---@class eng.MenuItemLabel : eng.MenuItem
eng.MenuItemLabel = {}
--- label; nil without one
---@param arg1 userdata
---@return userdata
function eng.MenuItemLabel:create(arg1) end
---@return userdata
function eng.MenuItemLabel:getLabel() end
--- the label's text
---@param arg1 string
function eng.MenuItemLabel:setString(arg1) end
--- {r, g, b}
---@param arg1 Color3B
function eng.MenuItemLabel:setDisabledColor(arg1) end
--- {r, g, b}
---@return Color3B
function eng.MenuItemLabel:getDisabledColor() end

---@class eng.MenuItemSprite : eng.MenuItem
eng.MenuItemSprite = {}
--- normal, selected [, disabled] (nodes, selected may be nil); nil without a normal node
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@return userdata
---@overload fun(arg1: userdata, arg2: userdata): userdata
function eng.MenuItemSprite:create(arg1, arg2, arg3) end
--- node
---@param arg1 userdata
function eng.MenuItemSprite:setNormalImage(arg1) end
--- node or nil
---@param arg1 userdata
function eng.MenuItemSprite:setSelectedImage(arg1) end
--- node or nil
---@param arg1 userdata
function eng.MenuItemSprite:setDisabledImage(arg1) end
---@return userdata
function eng.MenuItemSprite:getNormalImage() end
---@return userdata
function eng.MenuItemSprite:getSelectedImage() end
---@return userdata
function eng.MenuItemSprite:getDisabledImage() end

---@class eng.MenuItemImage : eng.MenuItemSprite
eng.MenuItemImage = {}
--- normal, selected [, disabled] files ("" for none); nil when a named file cannot be loaded
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@return userdata
---@overload fun(arg1: string, arg2: string): userdata
function eng.MenuItemImage:create(arg1, arg2, arg3) end

---@class eng.MenuItemToggle : eng.MenuItem
eng.MenuItemToggle = {}
--- {items}
---@param arg1 userdata[]
---@return userdata
function eng.MenuItemToggle:create(arg1) end
--- item
---@param arg1 userdata
function eng.MenuItemToggle:addSubItem(arg1) end
--- from 0; -1 without sub-items
---@return integer
function eng.MenuItemToggle:getSelectedIndex() end
--- from 0; past the last is ignored
---@param arg1 integer
function eng.MenuItemToggle:setSelectedIndex(arg1) end
--- the sub-item shown
---@return userdata
function eng.MenuItemToggle:getSelectedItem() end

---@class eng.Menu : eng.Layer
eng.Menu = {}
--- [{items}]
---@param arg1 userdata[]
---@return userdata
---@overload fun(): userdata
function eng.Menu:create(arg1) end
--- a disabled menu ignores touches
---@param arg1 boolean
function eng.Menu:setEnabled(arg1) end
---@return boolean
function eng.Menu:isEnabled() end
--- top to bottom around the origin, 5 points apart
function eng.Menu:alignItemsVertically() end
--- padding
---@param arg1 number
function eng.Menu:alignItemsVerticallyWithPadding(arg1) end
--- left to right around the origin, 5 points apart
function eng.Menu:alignItemsHorizontally() end
--- padding
---@param arg1 number
function eng.Menu:alignItemsHorizontallyWithPadding(arg1) end
--- the item under the finger, or nil
---@return userdata
function eng.Menu:getSelectedItem() end

---@class eng.Control : eng.Layer
eng.Control = {}
--- an empty control of size 0 x 0
---@return userdata
function eng.Control:create() end
--- fn(control, event), events: the mask of event bits it runs for (replacing their handlers)
---@param arg1 function
---@param arg2 integer
function eng.Control:registerControlEventHandler(arg1, arg2) end
--- events: mask of event bits
---@param arg1 integer
function eng.Control:unregisterControlEventHandler(arg1) end
--- events: mask; runs their handlers, lowest bit first
---@param arg1 integer
function eng.Control:sendActionsForControlEvents(arg1) end
--- false: no touches, state disabled
---@param arg1 boolean
function eng.Control:setEnabled(arg1) end
---@return boolean
function eng.Control:isEnabled() end
---@param arg1 boolean
function eng.Control:setSelected(arg1) end
---@return boolean
function eng.Control:isSelected() end
---@param arg1 boolean
function eng.Control:setHighlighted(arg1) end
---@return boolean
function eng.Control:isHighlighted() end
--- one STATE_ constant
---@return integer
function eng.Control:getState() end
--- bring the look in line with the state
function eng.Control:needsLayout() end

---@class eng.ControlButton : eng.Control
eng.ControlButton = {}
--- [background] | label, background (either nil) | title, font, size
---@param arg1 string
---@param arg2 string
---@param arg3 number
---@return userdata
---@overload fun(): userdata
---@overload fun(arg1: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata): userdata
function eng.ControlButton:create(arg1, arg2, arg3) end
--- title, state
---@param arg1 string
---@param arg2 integer
function eng.ControlButton:setTitleForState(arg1, arg2) end
--- the state's or the normal one's
---@param arg1 integer
---@return string
function eng.ControlButton:getTitleForState(arg1) end
--- {r, g, b}, state
---@param arg1 Color3B
---@param arg2 integer
function eng.ControlButton:setTitleColorForState(arg1, arg2) end
--- {r, g, b}
---@param arg1 integer
---@return Color3B
function eng.ControlButton:getTitleColorForState(arg1) end
--- Scale9Sprite (nil removes), state
---@param arg1 userdata
---@param arg2 integer
function eng.ControlButton:setBackgroundSpriteForState(arg1, arg2) end
--- state
---@param arg1 integer
---@return userdata
function eng.ControlButton:getBackgroundSpriteForState(arg1) end
--- the LabelTTF
---@return userdata
function eng.ControlButton:getTitleLabel() end
--- the one shown now
---@return userdata
function eng.ControlButton:getBackgroundSprite() end
--- the title shown now
---@return string
function eng.ControlButton:getCurrentTitle() end
--- {width, height}; 0 x 0: fit the title and margins
---@param arg1 Size
function eng.ControlButton:setPreferredSize(arg1) end
---@return Size
function eng.ControlButton:getPreferredSize() end
--- horizontal, vertical (around the title)
---@param arg1 integer
---@param arg2 integer
function eng.ControlButton:setMargins(arg1, arg2) end
---@param arg1 boolean
function eng.ControlButton:setZoomOnTouchDown(arg1) end
---@return boolean
function eng.ControlButton:getZoomOnTouchDown() end

---@class eng.ControlSlider : eng.Control
eng.ControlSlider = {}
--- track, progress, thumb image files; nil if one cannot be loaded
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@return userdata
function eng.ControlSlider:create(arg1, arg2, arg3) end
--- track, progress, thumb Sprites
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@return userdata
function eng.ControlSlider:createWithSprites(arg1, arg2, arg3) end
--- clamped; value changed when it moves
---@param arg1 number
function eng.ControlSlider:setValue(arg1) end
---@return number
function eng.ControlSlider:getValue() end
--- also the minimum allowed
---@param arg1 number
function eng.ControlSlider:setMinimumValue(arg1) end
---@return number
function eng.ControlSlider:getMinimumValue() end
--- also the maximum allowed
---@param arg1 number
function eng.ControlSlider:setMaximumValue(arg1) end
---@return number
function eng.ControlSlider:getMaximumValue() end
---@param arg1 number
function eng.ControlSlider:setMinimumAllowedValue(arg1) end
---@return number
function eng.ControlSlider:getMinimumAllowedValue() end
---@param arg1 number
function eng.ControlSlider:setMaximumAllowedValue(arg1) end
---@return number
function eng.ControlSlider:getMaximumAllowedValue() end
---@return userdata
function eng.ControlSlider:getThumbSprite() end
---@return userdata
function eng.ControlSlider:getProgressSprite() end
--- the track
---@return userdata
function eng.ControlSlider:getBackgroundSprite() end

eng.HttpClient = {}
--- GET url, then fn(status, body, error)
---@param arg1 string
---@param arg2 function
---@param arg3 table
---@overload fun(arg1: string, arg2: function)
function eng.HttpClient.get(arg1, arg2, arg3) end
--- POST body (bytes) to url, then fn(status, body, error)
---@param arg1 string
---@param arg2 string
---@param arg3 function
---@param arg4 table
---@overload fun(arg1: string, arg2: string, arg3: function)
function eng.HttpClient.post(arg1, arg2, arg3, arg4) end

---@class Blade : eng.Layer
Blade = {}
--- texture file or texture, stroke (pixels), max points; nil when the texture is missing
---@param arg1 string|eng.Texture2D
---@param arg2 number
---@param arg3 integer
---@return userdata
function Blade:create(arg1, arg2, arg3) end
--- remove the blade once drained (draining at 1/60 s per point unless an interval is set)
function Blade:autoCleanup() end
--- forget every point
function Blade:clear() end
--- seconds
---@return number
function Blade:getDrainInterval() end
--- pixels
---@return number
function Blade:getStroke() end
---@return userdata
function Blade:getTexture() end
--- {x, y}: a touch position at the newest end
---@param arg1 Vec2
function Blade:push(arg1) end
--- seconds between drained points; 0 stops
---@param arg1 number
function Blade:setDrainInterval(arg1) end
--- pixels: the width at the newest point
---@param arg1 number
function Blade:setStroke(arg1) end
--- texture
---@param arg1 userdata
function Blade:setTexture(arg1) end

---@class CUISystem : eng.Ref
CUISystem = {}
--- the singleton
---@return userdata
function CUISystem:new() end
--- the CRadioGrounp of the name, made and registered when missing
---@param arg1 string
---@return userdata
function CUISystem:getRadioGroup(arg1) end
--- control, handler id (CallFunManager.getFunction), event mask: the control runs fn(control, event) for those events
---@param arg1 userdata
---@param arg2 integer
---@param arg3 integer
function CUISystem:registControlEventHandler(arg1, arg2, arg3) end
--- CallFunManager index of fn(control), run before each forwarded control event
---@param arg1 integer
function CUISystem:registControlSoundEffect(arg1) end
--- empty the named group (it stays registered)
---@param arg1 string
function CUISystem:releaseRadioGroup(arg1) end
--- sender, event: the sound, then the sender's node script handler with the event
---@param arg1 userdata
---@param arg2 integer
function CUISystem:onHandleControlEvent(arg1, arg2) end
--- no effect
---@param arg1 userdata
function CUISystem:onHandleMenuEvent(arg1) end
--- run the sound handler
---@param arg1 userdata
function CUISystem:onPlaySoundEffect(arg1) end
--- handler id; the previous one is released
---@param arg1 integer
function CUISystem:setControlSoundEffect(arg1) end
--- release the sound handler
function CUISystem:unregistControlSoundEffect() end

---@class CSpriteBaseFun : Singleton<CSpriteBaseFun>
CSpriteBaseFun = {}
--- a new instance (collected by the garbage collector)
---@return userdata
function CSpriteBaseFun:new() end
--- write the text to the engine log
---@param arg1 string
function CSpriteBaseFun:LogLua(arg1) end
--- save the screen to a PNG file; true when written
---@param arg1 string
---@return boolean
function CSpriteBaseFun:CutScreenToFile(arg1) end
--- file, node, width, height: save the node drawn on opaque white; true when written
---@param arg1 string
---@param arg2 userdata
---@param arg3 integer
---@param arg4 integer
---@return boolean
function CSpriteBaseFun:CutImageToFileByNode(arg1, arg2, arg3, arg4) end
--- node, callback index (CallFunManager), width, height (rounded up to multiples of 4): after this frame is drawn, the callback gets a sprite of the node
---@param arg1 userdata
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
function CSpriteBaseFun:CutNodeSprite(arg1, arg2, arg3, arg4) end
--- sheet, texture, frame name pattern with one %d, count, delay: an animation of the frames 1 to count-1; nil for another pattern
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 integer
---@param arg5 number
---@return userdata
function CSpriteBaseFun:LoadAnimation(arg1, arg2, arg3, arg4, arg5) end
--- remove the sheet's frames from the sprite-frame cache
---@param arg1 string
function CSpriteBaseFun:ReleaseAniRes(arg1) end
--- remove the sprite frames nothing uses
function CSpriteBaseFun:ReleaseAllUnuseRes() end
--- render texture, handler: the second half of CutNodeSprite (called by it)
---@param arg1 userdata
---@param arg2 integer
function CSpriteBaseFun:returnCutSprite(arg1, arg2) end
--- the platform code: 2 (Android)
---@return integer
function CSpriteBaseFun:GetPlatform() end
--- 1 when the bytes at pos (from 0) start a double-byte GBK character, else 0
---@param arg1 string
---@param arg2 integer
---@return integer
function CSpriteBaseFun:IsChinese(arg1, arg2) end
--- GB2312 to UTF-8
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_a2u(arg1) end
--- GBK to UTF-8
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_g2u(arg1) end
--- UTF-8 to GB2312
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_u2a(arg1) end
--- UTF-8 to GBK
---@param arg1 string
---@return string
function CSpriteBaseFun:Lua_u2g(arg1) end

---@class CHttpLoginAndRegist : eng.Layer
CHttpLoginAndRegist = {}
--- the one instance, created on first use
---@return userdata
function CHttpLoginAndRegist:GetLARObj() end
--- drop the instance (requests in flight keep it until answered)
function CHttpLoginAndRegist:ReleaseLARObj() end
--- the one instance, as GetLARObj
---@return userdata
function CHttpLoginAndRegist:new() end
--- compose the request addresses from G_GetConfig; call before logins
function CHttpLoginAndRegist:initAddress() end
--- register user with the MD5 of password
---@param arg1 string
---@param arg2 string
function CHttpLoginAndRegist:Regist(arg1, arg2) end
--- register user with a password digest sent as given
---@param arg1 string
---@param arg2 string
function CHttpLoginAndRegist:RegistBaiDu(arg1, arg2) end
--- log user in with the MD5 of password; startGame: then log in to the current game server
---@param arg1 string
---@param arg2 string
---@param arg3 boolean
function CHttpLoginAndRegist:Login(arg1, arg2, arg3) end
--- Login with a password digest sent as given
---@param arg1 string
---@param arg2 string
---@param arg3 boolean
function CHttpLoginAndRegist:LoginMD5(arg1, arg2, arg3) end
--- guest login with a password digest sent as given
---@param arg1 string
---@param arg2 string
---@param arg3 boolean
function CHttpLoginAndRegist:LoginGuestMD5(arg1, arg2, arg3) end
--- Login with the account at position (from 0) in the device's saved list, its password read natively; false, with nothing sent, when the position holds no account or its password cannot be read
---@param arg1 integer
---@param arg2 boolean
---@return boolean
function CHttpLoginAndRegist:LoginSavedAccount(arg1, arg2) end
--- ask for a free user name; the registration dialog opens with it
function CHttpLoginAndRegist:GetAvailableUserName() end
--- signed login to the named game server
---@param arg1 string
function CHttpLoginAndRegist:LoginGameServer(arg1) end
--- game-server login of the publisher's API with uid and access token
---@param arg1 string
---@param arg2 string
function CHttpLoginAndRegist:TamvoroApiLoginGameServer(arg1, arg2) end
--- set the user name and password kept
---@param arg1 string
---@param arg2 string
function CHttpLoginAndRegist:SetUserAndPwd(arg1, arg2) end
--- forget user name and password
function CHttpLoginAndRegist:ResetUserAndPwd() end
--- whether a successful login goes on to the game server
---@param arg1 boolean
function CHttpLoginAndRegist:SetStartGameBtnClick(arg1) end
--- whether a successful login goes on to the game server
---@return boolean
function CHttpLoginAndRegist:GetStartGameBtnClick() end
--- the account hashcode of the last answer
---@return string
function CHttpLoginAndRegist:GetHashCode() end
--- the user id
---@return string
function CHttpLoginAndRegist:GetUID() end
--- the guest value of the last API answer
---@return string
function CHttpLoginAndRegist:GetGuest() end
--- the bound user name of the last API guest answer
---@return string
function CHttpLoginAndRegist:GetBind() end
--- the user name
---@return string
function CHttpLoginAndRegist:GetUserName() end
--- the password digest last sent; empty when passwords are not saved
---@return string
function CHttpLoginAndRegist:GetPassword() end
--- the platform of the last answer
---@return string
function CHttpLoginAndRegist:GetPlatform() end
--- the MD5 of text as 32 lower-case hex digits
---@param arg1 string
---@return string
function CHttpLoginAndRegist:GetStringMD5(arg1) end
--- 91 login: user id, user name, session id, server
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:Login91(arg1, arg2, arg3, arg4) end
--- PP login: (unused), user id, token, server
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:LoginPP(arg1, arg2, arg3, arg4) end
--- JY login: user id, user name, session id, server
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:Loginjy(arg1, arg2, arg3, arg4) end
--- YD login: user id, user name, user token, server
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:LoginYD(arg1, arg2, arg3, arg4) end
--- TBT login: user id, user name, token, server
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:LoginTBT(arg1, arg2, arg3, arg4) end
--- channel login through G_GetLoginURL: user id, user name, token, account name
---@param arg1 string
---@param arg2 string
---@param arg3 string
---@param arg4 string
function CHttpLoginAndRegist:LoginCommon(arg1, arg2, arg3, arg4) end
--- channel login through G_GetLoginURL_EX with at least four texts (an array)
---@param arg1 string[]
function CHttpLoginAndRegist:LoginCommonEx(arg1) end
--- ask for the 360 token with an authorization code (none: the stored live one)
---@param arg1 string
---@overload fun()
function CHttpLoginAndRegist:Get360AccessToken(arg1) end
--- ask for the 360 user of an access token
---@param arg1 string
function CHttpLoginAndRegist:Get360UserInfo(arg1) end
--- refresh the 360 access token
function CHttpLoginAndRegist:Change360AToken() end
--- the 360 token; when it is overdue: "", a refresh, then the named function
---@param arg1 string
---@return string
function CHttpLoginAndRegist:Get360AccessTokenByLua(arg1) end
--- true from 100 seconds before the token's expiry
---@return boolean
function CHttpLoginAndRegist:Is360TokenOverdue() end
--- true while the 360 authorization code lives (30 s)
---@return boolean
function CHttpLoginAndRegist:Logined360() end
--- the completion of the 360 token request (nil, nil: nothing happens)
---@param arg1 userdata
---@param arg2 userdata
function CHttpLoginAndRegist:Request360AccessTokenCompleted(arg1, arg2) end
--- the completion of the 360 user request (nil, nil: nothing happens)
---@param arg1 userdata
---@param arg2 userdata
function CHttpLoginAndRegist:Request360UserInfoComplete(arg1, arg2) end
--- the completion of the 360 refresh (nil, nil: nothing happens)
---@param arg1 userdata
---@param arg2 userdata
function CHttpLoginAndRegist:RequestChange360Token(arg1, arg2) end
--- send the guest bind report G_getTamvoroGuestBind composes
function CHttpLoginAndRegist:TamvoroGuestBind() end
--- send the report G_getIosParameterAndSend composes
function CHttpLoginAndRegist:RequestJFQinfo() end
--- send the report G_getTamvoroCanalAndSend composes
function CHttpLoginAndRegist:TamvoroCanalSave() end

---@class eng.MaskSprite : eng.Node
MaskSprite = {}
--- an empty node; initWithMaskSprite sets it up
---@return userdata
function MaskSprite:new() end
--- mask, picture (Sprites or image files), inverted, offset {x, y} of the mask; nil when a file cannot be loaded
---@param arg1 string
---@param arg2 string
---@param arg3 boolean
---@param arg4 Vec2
---@return userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: boolean, arg4: Vec2): userdata
function MaskSprite:create(arg1, arg2, arg3, arg4) end
--- stored only
---@return integer
function MaskSprite:getMaskLocation() end
---@return userdata
function MaskSprite:getMaskTexture() end
--- the picture
---@return userdata
function MaskSprite:getSprite() end
--- stored only
---@return integer
function MaskSprite:getTextureLocation() end
--- mask, picture, inverted, offset {x, y}
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 boolean
---@param arg4 Vec2
---@return boolean
function MaskSprite:initWithMaskSprite(arg1, arg2, arg3, arg4) end
--- put the picture and the mask at the mask's centre
function MaskSprite:needsLayout() end
--- stored only
---@param arg1 integer
function MaskSprite:setMaskLocation(arg1) end
--- Texture2D; nil: nothing shows
---@param arg1 userdata
function MaskSprite:setMaskTexture(arg1) end
--- the picture; the previous one leaves
---@param arg1 userdata
function MaskSprite:setSprite(arg1) end
--- stored only
---@param arg1 integer
function MaskSprite:setTextureLocation(arg1) end

---@class CModalDialogLayer : eng.Layer
CModalDialogLayer = {}
--- a layer of touch priority -1000
---@return userdata
function CModalDialogLayer:new() end
--- touch priority (below -128: before menus)
---@param arg1 integer
---@return userdata
function CModalDialogLayer:create(arg1) end
--- create(-1000)
---@return userdata
function CModalDialogLayer:node() end
--- the eng.Menu that gets the touches, or nil
---@param arg1 userdata
function CModalDialogLayer:SetMenu(arg1) end
--- node, z-order
---@param arg1 userdata
---@param arg2 integer
function CModalDialogLayer:addChild(arg1, arg2) end
--- touch priority
---@param arg1 integer
---@return boolean
function CModalDialogLayer:init(arg1) end
function CModalDialogLayer:onEnter() end
function CModalDialogLayer:onExit() end
--- {x, y}: always true
---@param arg1 Vec2
---@return boolean
function CModalDialogLayer:onTouchBegan(arg1) end
--- {x, y}
---@param arg1 Vec2
function CModalDialogLayer:onTouchCancelled(arg1) end
--- {x, y}
---@param arg1 Vec2
function CModalDialogLayer:onTouchEnded(arg1) end
--- {x, y}
---@param arg1 Vec2
function CModalDialogLayer:onTouchMoved(arg1) end

---@class CMsg : eng.Ref
CMsg = {}
--- a message holding the first len bytes of data
---@param arg1 string
---@param arg2 integer
---@return userdata
function CMsg:CreateMsg(arg1, arg2) end
--- an empty message of mode and action
---@param arg1 integer
---@param arg2 integer
---@return userdata
function CMsg:CreateMsgByType(arg1, arg2) end
--- byte 3
---@return integer
function CMsg:GetAction() end
--- the bytes from offset 0 up to the first zero byte
---@return string
function CMsg:GetData() end
--- byte 2
---@return integer
function CMsg:GetMode() end
--- the size in bytes
---@return integer
function CMsg:GetSize() end
--- move the position by delta; write: the size follows
---@param arg1 integer
---@param arg2 boolean
function CMsg:Jump(arg1, arg2) end
--- read a big-endian integer of width bytes
---@param arg1 integer
---@return integer
function CMsg:ReadInt(arg1) end
--- read a len-byte text field
---@param arg1 integer
---@return string
function CMsg:ReadStr(arg1) end
--- destroy a message the script built
function CMsg:Release() end
--- append value as a big-endian integer of width bytes
---@param arg1 integer
---@param arg2 integer
function CMsg:WriteInt(arg1, arg2) end
--- store n as the length field
---@param arg1 integer
function CMsg:WritePackSize(arg1) end
--- append text as a field of exactly len bytes
---@param arg1 string
---@param arg2 integer
function CMsg:WriteStr(arg1, arg2) end
--- true when the compression flag is set
---@return boolean
function CMsg:needunzip() end
--- inflate the bytes from offset to the end in place
---@param arg1 integer
function CMsg:unzip(arg1) end

---@class CArmatureSystem : eng.Ref
CArmatureSystem = {}
--- the singleton
---@return userdata
function CArmatureSystem:new() end
--- animation, handler id: no effect
---@param arg1 userdata
---@param arg2 integer
function CArmatureSystem:registFrameEventHandler(arg1, arg2) end
--- animation, handler id: no effect
---@param arg1 userdata
---@param arg2 integer
function CArmatureSystem:registMovementEventHandler(arg1, arg2) end
--- animation: no effect
---@param arg1 userdata
function CArmatureSystem:unregistFrameEventHandler(arg1) end
--- animation: no effect
---@param arg1 userdata
function CArmatureSystem:unregistMovementEventHandler(arg1) end
--- bone, event name, first and current frame: no effect
---@param arg1 userdata
---@param arg2 string
---@param arg3 integer
---@param arg4 integer
function CArmatureSystem:onHandleFrameEvent(arg1, arg2, arg3, arg4) end
--- armature, movement type, movement id: no effect
---@param arg1 userdata
---@param arg2 integer
---@param arg3 string
function CArmatureSystem:onHandleMovementEvent(arg1, arg2, arg3) end

---@class TableViewNLayer : eng.Layer
TableViewNLayer = {}
--- an empty layer
---@return userdata
function TableViewNLayer:new() end
--- cell function, count, direction, {width, height}, event function, nodes: script cells
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 userdata[]
---@return userdata
function TableViewNLayer:createEx(arg1, arg2, arg3, arg4, arg5, arg6) end
--- cell function, count, direction, {width, height}, event function, {width, height} of a cell
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 Size
---@return userdata
function TableViewNLayer:createEx2(arg1, arg2, arg3, arg4, arg5, arg6) end
--- layer: its table, or nil
---@param arg1 userdata
---@return userdata
function TableViewNLayer:getTableview(arg1) end
--- table, index: the size it takes in the layout
---@param arg1 userdata
---@param arg2 integer
---@return Size
function TableViewNLayer:cellSizeForTable(arg1, arg2) end
--- the table, or nil
---@return userdata
function TableViewNLayer:getTableView() end
--- as create, createEx and createEx2 (with nodes before the cell size)
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 userdata[]
---@param arg7 Size
---@return boolean
---@overload fun(): boolean
---@overload fun(arg1: userdata[], arg2: integer, arg3: Size, arg4: integer, arg5: boolean): boolean
---@overload fun(arg1: integer, arg2: integer, arg3: integer, arg4: Size, arg5: integer, arg6: userdata[]): boolean
function TableViewNLayer:init(arg1, arg2, arg3, arg4, arg5, arg6, arg7) end
--- table
---@param arg1 userdata
---@return Size
function TableViewNLayer:maxCellSizeForTable(arg1) end
--- table
---@param arg1 userdata
---@return integer
function TableViewNLayer:numberOfCellsInTableView(arg1) end
--- function: fn(cell, idx) fills the cells
---@param arg1 integer
function TableViewNLayer:registScriptCellCreateHandler(arg1) end
--- {x, y, width, height} in the cell, function: fn(idx) on a tap
---@param arg1 Rect
---@param arg2 integer
function TableViewNLayer:registScriptEvent(arg1, arg2) end
--- function: fn(event) hears the events
---@param arg1 integer
function TableViewNLayer:registScriptHandler(arg1) end
--- nodes: new cells, the table reloaded at its start
---@param arg1 userdata[]
function TableViewNLayer:resetCellArray(arg1) end
--- moves the slider
function TableViewNLayer:scrollViewDidScroll() end
--- nothing
function TableViewNLayer:scrollViewDidZoom() end
--- true: a released drag snaps
---@param arg1 boolean
function TableViewNLayer:setAdjustCellPosition(arg1) end
--- nodes
---@param arg1 userdata[]
function TableViewNLayer:setCellArray(arg1) end
--- a flag kept for scripts
---@param arg1 boolean
function TableViewNLayer:setMoveCellStep(arg1) end
--- count
---@param arg1 integer
function TableViewNLayer:setNumberOfCell(arg1) end
--- index, animated: select its cell and snap
---@param arg1 integer
---@param arg2 boolean
function TableViewNLayer:setSelectCell(arg1, arg2) end
--- track node (its child of tag 3 the piece), offset from the edge
---@param arg1 userdata
---@param arg2 number
function TableViewNLayer:setSliderNode(arg1, arg2) end
--- no effect: touches follow the drawing order
---@param arg1 integer
function TableViewNLayer:setTableViewTouchPriority(arg1) end
--- table, index: a filled cell
---@param arg1 userdata
---@param arg2 integer
---@return userdata
function TableViewNLayer:tableCellAtIndex(arg1, arg2) end
--- table, cell, old cell: the "select" event
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
function TableViewNLayer:tableCellSelected(arg1, arg2, arg3) end
--- table, cell, {x, y} in the cell: a tap
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 Vec2
function TableViewNLayer:tableCellTouched(arg1, arg2, arg3) end
--- table
---@param arg1 userdata
---@return Size
function TableViewNLayer:totalSizeForTable(arg1) end
--- [nodes, direction, {width, height}, event function, adjust]: empty, or one node per cell; nil when it fails
---@param arg1 userdata[]
---@param arg2 integer
---@param arg3 Size
---@param arg4 integer
---@param arg5 boolean
---@return userdata
---@overload fun(): userdata
function TableViewNLayer:create(arg1, arg2, arg3, arg4, arg5) end
--- direction, {width, height}: the table; true
---@param arg1 integer
---@param arg2 Size
---@return boolean
function TableViewNLayer:createTableView(arg1, arg2) end
--- table
---@param arg1 userdata
---@return Size
function TableViewNLayer:normalCellSizeForTable(arg1) end
--- table
---@param arg1 userdata
---@return Size
function TableViewNLayer:selectedCellSizeForTable(arg1) end
--- {width, height} normal, {width, height} selected
---@param arg1 Size
---@param arg2 Size
function TableViewNLayer:setCellSize(arg1, arg2) end
--- table, cell: the "movedin" event
---@param arg1 userdata
---@param arg2 userdata
function TableViewNLayer:tableCellMovedInSelected(arg1, arg2) end

---@class eng.CustomProgressTimer : eng.ColorNode
CustomProgressTimer = {}
--- a bar without a sprite; initWithSprite sets it
---@return userdata
function CustomProgressTimer:new() end
--- Scale9Sprite or image file, {width, height}; nil when it cannot be made
---@param arg1 string
---@param arg2 Size
---@return userdata
---@overload fun(arg1: userdata, arg2: Size): userdata
function CustomProgressTimer:create(arg1, arg2) end
--- the sprite's {r, g, b}
---@return Color3B
function CustomProgressTimer:getColor() end
--- {width, height}
---@return Size
function CustomProgressTimer:getDimensions() end
--- the sprite's
---@return integer
function CustomProgressTimer:getOpacity() end
---@return number
function CustomProgressTimer:getPercentage() end
---@return userdata
function CustomProgressTimer:getScale9Sprite() end
--- Scale9Sprite, {width, height}
---@param arg1 userdata
---@param arg2 Size
---@return boolean
function CustomProgressTimer:initWithSprite(arg1, arg2) end
--- false
---@return boolean
function CustomProgressTimer:isOpacityModifyRGB() end
---@return boolean
function CustomProgressTimer:isReverseDirection() end
--- on the sprite
---@param arg1 Color3B
function CustomProgressTimer:setColor(arg1) end
--- taken at the next percentage change
---@param arg1 Size
function CustomProgressTimer:setDimensions(arg1) end
--- on the sprite
---@param arg1 integer
function CustomProgressTimer:setOpacity(arg1) end
--- no effect
---@param arg1 boolean
function CustomProgressTimer:setOpacityModifyRGB(arg1) end
--- clamped to 0 ... 100
---@param arg1 number
function CustomProgressTimer:setPercentage(arg1) end
--- grow from the right edge
---@param arg1 boolean
function CustomProgressTimer:setReverseDirection(arg1) end
--- grow from the right edge
---@param arg1 boolean
function CustomProgressTimer:setReverseProgress(arg1) end
--- Scale9Sprite; the previous one leaves the bar
---@param arg1 userdata
function CustomProgressTimer:setSprite(arg1) end

---@class sBaseFun
sBaseFun = {}
--- the stored integer of key, 0 when absent
---@param arg1 string
---@return integer
function sBaseFun:getI(arg1) end
--- the stored number of key, 0 when absent
---@param arg1 string
---@return number
function sBaseFun:getD(arg1) end
--- the stored text of key, "" when absent
---@param arg1 string
---@return string
function sBaseFun:getS(arg1) end
--- store an integer
---@param arg1 string
---@param arg2 integer
function sBaseFun:setI(arg1, arg2) end
--- store a number (kept to six decimals)
---@param arg1 string
---@param arg2 number
function sBaseFun:setD(arg1, arg2) end
--- store a text
---@param arg1 string
---@param arg2 string
function sBaseFun:setS(arg1, arg2) end
--- empty the store
function sBaseFun:ClearBaseData() end
--- length (at most 63) random letters and digits, or digits only
---@param arg1 integer
---@param arg2 boolean
---@return string
---@overload fun(arg1: integer): string
function sBaseFun:GetSimpleRandomStr(arg1, arg2) end
--- no effect
function sBaseFun:ReleaseSimpleRandomStr() end
--- wall-clock milliseconds, wrapping at 2^32
---@return integer
function sBaseFun:getTime() end
--- wall-clock microseconds, wrapping at 2^32
---@return integer
function sBaseFun:getsTime() end
--- UTF-8 to GB2312
---@param arg1 string
---@return string
function sBaseFun:utoa(arg1) end
--- GB2312 to UTF-8
---@param arg1 string
---@return string
function sBaseFun:atou(arg1) end
--- write the text to the engine log
---@param arg1 string
function sBaseFun:LuaLog(arg1) end
--- name, type (0 texture, 1 sheet, 2 sheet kept while in use, 3 armature data), life in seconds (0 never): track the asset, or restart its life
---@param arg1 string
---@param arg2 integer
---@param arg3 integer
function sBaseFun:addToResourceManager(arg1, arg2, arg3) end
--- stop tracking the asset (it is not released)
---@param arg1 string
function sBaseFun:removeFromeResouceManager(arg1) end
--- name, type (0 or 1), life, pixel format (3 RGB888, 8 RGBA4444, else the default): load it in a later frame, one per frame, tracked unless life is 0
---@param arg1 string
---@param arg2 integer
---@param arg3 integer
---@param arg4 integer
function sBaseFun:addPreloadAsset(arg1, arg2, arg3, arg4) end
--- type, life: the life of assets the engine announces
---@param arg1 integer
---@param arg2 integer
function sBaseFun:setAssetDefaultLife(arg1, arg2) end
--- life, count: release up to count unused assets registered with that life
---@param arg1 integer
---@param arg2 integer
function sBaseFun:purgeCommonAssets(arg1, arg2) end
--- index the frame names of a sprite sheet (nothing is loaded)
---@param arg1 string
function sBaseFun:preLoadPlist(arg1) end
--- {sheets}: preLoadPlist of each, up to the first empty name
---@param arg1 string[]
function sBaseFun:preLoadPlistFile(arg1) end
--- the sprite frame of the name, loading its indexed sheet again if needed; nil when unknown
---@param arg1 string
---@return userdata
function sBaseFun:getSpriteFrame(arg1) end

---@class CCrossPlatform
CCrossPlatform = {}
--- register the bindings and run publicscript/gameconfig again (the start-up step)
function CCrossPlatform:LoadGameConfig() end
--- show the loading indicator with the message (default "")
---@param arg1 string?
---@overload fun()
function CCrossPlatform:StartLoading(arg1) end
--- hide the loading indicator
function CCrossPlatform:StopLoading() end
--- show the loading indicator under key, which becomes the current key
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:StartIdxLoading(arg1, arg2) end
--- hide the indicator only when key is the current key; another key leaves it shown
---@param arg1 string?
function CCrossPlatform:StopIdxLoading(arg1) end
--- calls Create_Login_Layer(name, password)
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:OpenLoginDialog(arg1, arg2) end
--- calls Create_Login_Layer(name, password, "true")
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:OpenRegistDialog(arg1, arg2) end
--- calls g_set_process_finish(), then msg_confirm_dialog_regist_and_login(message)
---@param arg1 string?
function CCrossPlatform:OpenLoginMsgDlg(arg1) end
--- calls g_set_process_finish(), then msg_confirm_dialog(message)
---@param arg1 string?
function CCrossPlatform:OpenRegistMsgDlg(arg1) end
--- the Java input dialog (two integers, a text, a hint; no hint or nil: "请输入"); the answer comes to input_callback_function
---@param arg1 integer
---@param arg2 integer
---@param arg3 string?
---@param arg4 string?
---@overload fun(arg1: integer, arg2: integer, arg3: string?)
function CCrossPlatform:OpenInputDialog(arg1, arg2, arg3, arg4) end
--- G_Is91Platform()
---@return boolean
function CCrossPlatform:Is91OpenPlatform() end
--- G_IsAPPStorePlatform()
---@return boolean
function CCrossPlatform:IsAppStoreOpenPlatform() end
--- the 91 platform's login
function CCrossPlatform:AccountLogin91() end
--- the 91 platform's user centre
function CCrossPlatform:Open91Center() end
--- the 91 platform's forum
function CCrossPlatform:Open91BBS() end
--- memory in use, MB
---@return number
function CCrossPlatform:GetUsedMemory() end
--- bytes of GL memory the cached textures take
---@return number
function CCrossPlatform:GetUsedTextureMemory() end
--- file name: save the screen under the writable directory, copy it to the screenshot directory; the first path
---@param arg1 string
---@return string
function CCrossPlatform:Cut_Screen_To_File(arg1) end
--- node, file name, width, height: save the node on white in the screenshot directory; that path
---@param arg1 userdata
---@param arg2 string
---@param arg3 integer
---@param arg4 integer
---@return string
function CCrossPlatform:Cut_Node_To_File(arg1, arg2, arg3, arg4) end
--- memory still available, MB
---@return number
function CCrossPlatform:GetUseableMemory() end
--- the device identifier
---@return string
function CCrossPlatform:GetDevicesSoleID() end
--- a description of the device
---@return string
function CCrossPlatform:GetDeviceInfo() end
--- 38
---@return integer
function CCrossPlatform:GetEngineVersion() end
--- a local notification (id and two texts, as the Java side reads them)
---@param arg1 integer
---@param arg2 string?
---@param arg3 string?
function CCrossPlatform:SetNotifications(arg1, arg2, arg3) end
--- cancel the notification id
---@param arg1 integer
function CCrossPlatform:CancelNotifications(arg1) end
--- clear every notification
function CCrossPlatform:ClearIconBadegNumber() end
--- Sina Weibo authorisation
function CCrossPlatform:AuthorizeSinaWeibo() end
--- Sina authorisation (with a log line)
function CCrossPlatform:AuthSinaWeibo() end
--- post a Sina Weibo status
---@param arg1 string?
function CCrossPlatform:UpdateWeiboString(arg1) end
--- post a Sina Weibo status with a picture (its path)
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:UpdateWeiboStrAndPic(arg1, arg2) end
--- start sharing
function CCrossPlatform:InitShareSDK() end
--- stop sharing
function CCrossPlatform:StopShareSDK() end
--- share to the platform number (four texts)
---@param arg1 integer
---@param arg2 string?
---@param arg3 string?
---@param arg4 string?
---@param arg5 string?
function CCrossPlatform:Share_Content_To_Platform(arg1, arg2, arg3, arg4, arg5) end
--- whether the Java side finds the file (relative: in the writable directory)
---@param arg1 string?
---@return boolean
function CCrossPlatform:IsFileExist(arg1) end
--- ask the Java side to check for a new version (flag, default false)
---@param arg1 boolean
---@overload fun()
function CCrossPlatform:CheckUpdate(arg1) end
--- ask the Java side to extract the packaged images (in the background, into its directory: the writable one on the desktop)
function CCrossPlatform:CheckReleaseApk() end
--- extract the package's assets/Image/ into the directory now (files already there are kept)
---@param arg1 string?
function CCrossPlatform:ReleaseApk(arg1) end
--- tell the Java side that the extraction progressed
function CCrossPlatform:SetReleasePercent() end
--- the text to the engine log and error.log (nil: neither), then the call stack to error.log
---@param arg1 string?
function CCrossPlatform:WriteLuaLog(arg1) end
--- every cipher byte of the text (zero-padded to 8-byte blocks, zero bytes kept, any length) under the configured key; "" without one
---@param arg1 string
---@return string
function CCrossPlatform:DESEncrypt(arg1) end
--- the deciphered text without the trailing zero bytes (the padding, and any the text itself ended with); "" without a key
---@param arg1 string
---@return string
function CCrossPlatform:DESDecipher(arg1) end
--- the form a saved account's password is stored in ("password_<n>"): encrypted under this device's key; "" when the device has no key
---@param arg1 string
---@return string
function CCrossPlatform:ProtectPassword(arg1) end
--- stored only
---@param arg1 string?
function CCrossPlatform:SetGDeviceName(arg1) end
--- stored only
---@param arg1 string?
function CCrossPlatform:SetGMac(arg1) end
--- stored only
---@param arg1 string?
function CCrossPlatform:SetGIDFA(arg1) end
--- stored only
---@param arg1 string?
function CCrossPlatform:SetGIDFV(arg1) end
--- stored only
---@param arg1 string?
function CCrossPlatform:SetGNotitoken(arg1) end
--- stored only
---@param arg1 number
function CCrossPlatform:SetGIosVersion(arg1) end
--- "" on this platform
---@return string
function CCrossPlatform:GetGDeviceName() end
--- "" on this platform
---@return string
function CCrossPlatform:GetGMac() end
--- "" on this platform
---@return string
function CCrossPlatform:GetGIDFA() end
--- "" on this platform
---@return string
function CCrossPlatform:GetGIDFV() end
--- "" on this platform
---@return string
function CCrossPlatform:GetGNotitoken() end
--- "" on this platform
---@return string
function CCrossPlatform:GetPackageName() end
--- "" on this platform
---@return string
function CCrossPlatform:GetLocation_city() end
--- "" on this platform
---@return string
function CCrossPlatform:GetMemoryInfo() end
--- 0 on this platform
---@return number
function CCrossPlatform:GetGIosVersion() end
--- false on this platform
---@return boolean
function CCrossPlatform:HadUpdated() end
--- false on this platform
---@return boolean
function CCrossPlatform:IsYDLogin() end
--- 91 login; nothing on this platform
function CCrossPlatform:AccountLogin91Nd() end
--- 91 SDK start-up; nothing on this platform
function CCrossPlatform:SDKinit91() end
--- 91 account management; nothing on this platform
function CCrossPlatform:AccountMan91() end
--- PP SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitPP() end
--- PP login; nothing on this platform
function CCrossPlatform:AccountLoginPP() end
--- PP user centre; nothing on this platform
function CCrossPlatform:OpenPPCenter() end
--- iTools SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitiTools() end
--- iTools login; nothing on this platform
function CCrossPlatform:AccountLoginiTools() end
--- iTools user centre; nothing on this platform
function CCrossPlatform:OpeniToolsCenter() end
--- iTools logout; nothing on this platform
function CCrossPlatform:LogoutiTools() end
--- XY SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitXY() end
--- XY login; nothing on this platform
function CCrossPlatform:AccountLoginXY() end
--- XY user centre; nothing on this platform
function CCrossPlatform:OpenXYCenter() end
--- XY logout; nothing on this platform
function CCrossPlatform:LogoutXY() end
--- KuaiYong SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitKuaiYong() end
--- KuaiYong login; nothing on this platform
function CCrossPlatform:AccountLoginKuaiYong() end
--- KuaiYong user centre; nothing on this platform
function CCrossPlatform:OpenKuaiYongCenter() end
--- KuaiYong logout; nothing on this platform
function CCrossPlatform:LogoutKuaiYong() end
--- JY login; nothing on this platform
function CCrossPlatform:AccountLoginJY() end
--- JY account management; nothing on this platform
function CCrossPlatform:AccountManJY() end
--- JY user centre; nothing on this platform
function CCrossPlatform:OpenJYCenter() end
--- KAKAO login; nothing on this platform
function CCrossPlatform:AccountLoginKAKAO() end
--- KAKAO logout; nothing on this platform
function CCrossPlatform:LogoutKAKAO() end
--- AS SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitAS() end
--- AS login; nothing on this platform
function CCrossPlatform:LoginAS() end
--- AS logout; nothing on this platform
function CCrossPlatform:LogoutAS() end
--- AS user centre; nothing on this platform
function CCrossPlatform:UserCenterAS() end
--- YD login; nothing on this platform
function CCrossPlatform:AccountLoginYD() end
--- YD user centre; nothing on this platform
function CCrossPlatform:OpenYDCenter() end
--- TBT SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitTBT() end
--- TBT login; nothing on this platform
function CCrossPlatform:AccountLoginTBT() end
--- TBT user centre; nothing on this platform
function CCrossPlatform:OpenTBTUserCenter() end
--- TBT logout; nothing on this platform
function CCrossPlatform:LogoutTBT() end
--- BoRui SDK start-up; nothing on this platform
function CCrossPlatform:SDKinitBoRui() end
--- BoRui login; nothing on this platform
function CCrossPlatform:AccountLoginBoRui() end
--- BoRui logout; nothing on this platform
function CCrossPlatform:LogoutBoRui() end
--- BoRui user centre; nothing on this platform
function CCrossPlatform:OpenBoRuiCenter() end
--- forget a platform login; nothing on this platform
function CCrossPlatform:ResetPlatformLoginInfo() end
--- a platform greeting; nothing on this platform
function CCrossPlatform:ShowHello() end
--- a full-screen advertisement; nothing on this platform
function CCrossPlatform:ShowWinAD() end
--- a banner advertisement; nothing on this platform
function CCrossPlatform:ShowBannerAD() end
--- the feedback form; nothing on this platform
function CCrossPlatform:OpenUserFeedBack() end
--- close the web page; nothing on this platform
function CCrossPlatform:CloaseWebPage() end
--- leave the application; nothing on this platform
function CCrossPlatform:CloseApp() end
--- clear the notifications; nothing on this platform
function CCrossPlatform:ClearAllNotifi() end
--- the Sina Weibo user; nothing on this platform
function CCrossPlatform:SetSinaWeiBoUser() end
--- drop the Sina Weibo authorisation; nothing on this platform
function CCrossPlatform:CancelAuthSinaWeiBo() end
--- analytics: a session starts; nothing on this platform
function CCrossPlatform:YM_startSession() end
--- 91 tool bar (flag); nothing on this platform
---@param arg1 boolean
function CCrossPlatform:ShowToolBar(arg1) end
--- iTools tool bar (flag); nothing on this platform
---@param arg1 boolean
function CCrossPlatform:ShowiToolsToolBar(arg1) end
--- XY tool bar (flag); nothing on this platform
---@param arg1 boolean
function CCrossPlatform:ShowXYToolBar(arg1) end
--- TBT forum (flag); nothing on this platform
---@param arg1 boolean
function CCrossPlatform:OpenTBTBBS(arg1) end
--- open the address; nothing on this platform
---@param arg1 string?
function CCrossPlatform:OpenUrl(arg1) end
--- a memory check; nothing on this platform
---@param arg1 string?
function CCrossPlatform:CheckMemory(arg1) end
--- ask for the location; nothing on this platform
---@param arg1 string?
function CCrossPlatform:RequestLocation(arg1) end
--- rate the application; nothing on this platform
---@param arg1 string?
function CCrossPlatform:ScoreWp8(arg1) end
--- analytics: the player's level; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_setUserLevelId(arg1) end
--- analytics: a level starts; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_startLevel(arg1) end
--- analytics: a level is done; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_finishLevel(arg1) end
--- analytics: a level failed; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_failLevel(arg1) end
--- analytics: a page opens; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_beginLogPageView(arg1) end
--- analytics: a page closes; nothing on this platform
---@param arg1 string?
function CCrossPlatform:YM_endLogPageView(arg1) end
--- the chosen server for the platform; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:SetServerInfo(arg1, arg2) end
--- the chosen role for the platform; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:SetRoleInfo(arg1, arg2) end
--- analytics: start (key, channel); nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:YM_OnStart(arg1, arg2) end
--- analytics: an event; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:YM_event(arg1, arg2) end
--- analytics: an event begins; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:YM_beginEvent(arg1, arg2) end
--- analytics: an event ends; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:YM_endEvent(arg1, arg2) end
--- analytics: an event ends; nothing on this platform
---@param arg1 string?
---@param arg2 string?
function CCrossPlatform:YM_endEvent_dectionary(arg1, arg2) end
--- analytics: the sending interval; nothing on this platform
---@param arg1 number
function CCrossPlatform:YM_setLogSendInterval(arg1) end
--- analytics: a page and its time; nothing on this platform
---@param arg1 string?
---@param arg2 integer
function CCrossPlatform:YM_logPageView(arg1, arg2) end
--- a web page (address, x, y, width, height); nothing on this platform
---@param arg1 string?
---@param arg2 number
---@param arg3 number
---@param arg4 number
---@param arg5 number
function CCrossPlatform:OpenWebPage(arg1, arg2, arg3, arg4, arg5) end
--- analytics: an event with up to six values; nothing on this platform
---@param arg1 string?
---@param arg2 string?
---@param arg3 string?
---@param arg4 string?
---@param arg5 string?
---@param arg6 string?
---@param arg7 string?
---@overload fun(arg1: string?)
---@overload fun(arg1: string?, arg2: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?, arg5: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?, arg5: string?, arg6: string?)
function CCrossPlatform:YM_event_dectionary(arg1, arg2, arg3, arg4, arg5, arg6, arg7) end
--- analytics: an event begins, with up to six values; nothing on this platform
---@param arg1 string?
---@param arg2 string?
---@param arg3 string?
---@param arg4 string?
---@param arg5 string?
---@param arg6 string?
---@param arg7 string?
---@param arg8 string?
---@overload fun(arg1: string?, arg2: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?, arg5: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?, arg5: string?, arg6: string?)
---@overload fun(arg1: string?, arg2: string?, arg3: string?, arg4: string?, arg5: string?, arg6: string?, arg7: string?)
function CCrossPlatform:YM_beginEvent_dectionary(arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8) end

---@class eng.MenuItemLayer : eng.MenuItem
MenuItemLayer = {}
--- an item without a layer; initWithLayer sets it
---@return userdata
function MenuItemLayer:new() end
--- layer
---@param arg1 userdata
---@return userdata
function MenuItemLayer:create(arg1) end
--- the stored {r, g, b}
---@return Color3B
function MenuItemLayer:getColor() end
--- the stored opacity
---@return integer
function MenuItemLayer:getOpacity() end
---@return userdata
function MenuItemLayer:getTargetLayer() end
--- layer
---@param arg1 userdata
---@return boolean
function MenuItemLayer:initWithLayer(arg1) end
--- false
---@return boolean
function MenuItemLayer:isOpacityModifyRGB() end
--- while enabled
function MenuItemLayer:selected() end
--- stored only
---@param arg1 Color3B
function MenuItemLayer:setColor(arg1) end
---@param arg1 boolean
function MenuItemLayer:setEnabled(arg1) end
--- stored only
---@param arg1 integer
function MenuItemLayer:setOpacity(arg1) end
--- no effect
---@param arg1 boolean
function MenuItemLayer:setOpacityModifyRGB(arg1) end
--- layer: it replaces the previous one
---@param arg1 userdata
function MenuItemLayer:setTargetLayer(arg1) end
--- while enabled
function MenuItemLayer:unselected() end

---@class eng.TableViewN : eng.ScrollView
TableViewN = {}
--- a table not set up yet: initWithViewSize next
---@return userdata
function TableViewN:new() end
--- layer, {width, height} [, container]: the layer serves the cells
---@param arg1 userdata
---@param arg2 Size
---@param arg3 userdata
---@return userdata
---@overload fun(arg1: userdata, arg2: Size): userdata
function TableViewN:create(arg1, arg2, arg3) end
--- animated: the selected cell into place
---@param arg1 boolean
function TableViewN:adjustCellPosition(arg1) end
--- index: the cell in use, or nil
---@param arg1 integer
---@return userdata
function TableViewN:cellAtIndex(arg1) end
--- a recycled cell, or nil
---@return userdata
function TableViewN:dequeueCell() end
--- cell: selected, the delegate told even when it was
---@param arg1 userdata
function TableViewN:forceSelectCell(arg1) end
--- the layer serving the cells, or nil
---@return userdata
function TableViewN:getDataSource() end
--- the layer told of events, or nil
---@return userdata
function TableViewN:getDelegate() end
--- the selected cell, or nil
---@return userdata
function TableViewN:getSelectedCell() end
--- 0 or 1
---@return integer
function TableViewN:getVerticalFillOrder() end
--- {width, height}: sets up a table made with new
---@param arg1 Size
---@return boolean
function TableViewN:initWithViewSize(arg1) end
--- index, after the data source gained it
---@param arg1 integer
function TableViewN:insertCellAtIndex(arg1) end
--- a flag kept for scripts
---@param arg1 boolean
function TableViewN:moveCellByStep(arg1) end
--- id, {x, y} in world points: true when claimed
---@param arg1 integer
---@param arg2 Vec2
---@return boolean
function TableViewN:onTouchBegan(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewN:onTouchCancelled(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewN:onTouchEnded(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewN:onTouchMoved(arg1, arg2) end
--- asks the data source for everything again
function TableViewN:reloadData() end
--- index, after the data source lost it
---@param arg1 integer
function TableViewN:removeCellAtIndex(arg1) end
--- the next content-size update returns to the start
function TableViewN:resetOldDirection() end
--- lays the cells in view out again
function TableViewN:scrollViewDidScroll() end
--- nothing
function TableViewN:scrollViewDidZoom() end
--- index, animated: select its cell (telling the delegate), then snap
---@param arg1 integer
---@param arg2 boolean
function TableViewN:selecteCell(arg1, arg2) end
--- true: a released drag snaps
---@param arg1 boolean
function TableViewN:setAdjustCellPosition(arg1) end
--- layer
---@param arg1 userdata
function TableViewN:setDataSource(arg1) end
--- layer
---@param arg1 userdata
function TableViewN:setDelegate(arg1) end
--- cell, or index, animated (then snapped); no notification when it is selected already
---@param arg1 integer
---@param arg2 boolean
---@overload fun(arg1: userdata)
function TableViewN:setSelectedCell(arg1, arg2) end
--- 0 or 1
---@param arg1 integer
function TableViewN:setVerticalFillOrder(arg1) end
--- index: its cell made anew
---@param arg1 integer
function TableViewN:updateCellAtIndex(arg1) end
--- the index selected when its cell is made; -1 none
---@return integer
function TableViewN:getSelectIndex() end
--- {x, y, width, height}: the selection window
---@return Rect
function TableViewN:getSelectedRect() end
--- {width, height} of the content
---@param arg1 Size
function TableViewN:setContentSize(arg1) end
--- index; the window moves to its normal place
---@param arg1 integer
function TableViewN:setSelectIndex(arg1) end
--- {x, y, width, height}
---@param arg1 Rect
function TableViewN:setSelectedRect(arg1) end

---@class sNetWork
sNetWork = {}
--- start connecting (no address: the last one again); outcome: event 1000 or 1004
---@param arg1 string
---@param arg2 integer
---@return boolean
---@overload fun(): boolean
---@overload fun(arg1: string): boolean
function sNetWork:connect(arg1, arg2) end
--- stop the connection, dropping what is undelivered
function sNetWork:disconnect() end
--- queue a message for sending (code 0 keeps the request code); false when refused
---@param arg1 userdata
---@param arg2 integer
---@return boolean
function sNetWork:SendMsg(arg1, arg2) end
--- the message being delivered; nil outside PressNetWorkMsg
---@return userdata
function sNetWork:GetMsgInterface() end
--- set the current request code
---@param arg1 integer
function sNetWork:SetNetCode(arg1) end
--- the current request code
---@return integer
function sNetWork:GetNetCode() end
--- the network library's log level, 0-5
---@param arg1 integer
function sNetWork:SetNetLogLev(arg1) end
--- the layout of mode and action (first or second), nil without one
---@param arg1 integer
---@param arg2 integer
---@param arg3 boolean
---@return string
function sNetWork:GetNetProtocol(arg1, arg2, arg3) end
--- reload network/Protocol.xml
function sNetWork:LoadNetConf() end
--- inflate the delivered message if compressed; log when it has no layout
---@return integer
function sNetWork:DecodeMsg() end
--- no effect
function sNetWork:EncodeMsg() end

---@class eng.ScissorView : eng.Layer
ScissorView = {}
--- a view of size 0 x 0
---@return userdata
function ScissorView:new() end
--- [{width, height}]
---@param arg1 Size
---@return userdata
---@overload fun(): userdata
function ScissorView:create(arg1) end
--- {width, height}
---@param arg1 Size
---@return boolean
function ScissorView:initWithViewSize(arg1) end
--- {width, height}; also the content size
---@param arg1 Size
function ScissorView:setViewSize(arg1) end
--- draw the view and its children now, clipped
function ScissorView:visit() end
--- {x, y, width, height} in world points
---@return Rect
function ScissorView:getViewRect() end

---@class ShakeAction : eng.ActionInterval
ShakeAction = {}
--- duration, strength (both axes)
---@param arg1 number
---@param arg2 number
---@return userdata
function ShakeAction:create(arg1, arg2) end
--- duration, strengthX, strengthY
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@return userdata
function ShakeAction:createWithStrength(arg1, arg2, arg3) end
--- duration, strengthX, strengthY: sets the shake anew
---@param arg1 number
---@param arg2 number
---@param arg3 number
---@return boolean
function ShakeAction:initWithDuration(arg1, arg2, arg3) end

---@class TableViewLayer : eng.Layer
TableViewLayer = {}
--- an empty layer
---@return userdata
function TableViewLayer:new() end
--- nodes, direction, {width, height} of the view, {width, height} of a cell; nil when it fails
---@param arg1 userdata[]
---@param arg2 integer
---@param arg3 Size
---@param arg4 Size
---@return userdata
function TableViewLayer:create(arg1, arg2, arg3, arg4) end
--- cell function, direction, {width, height} of the view, {width, height} of a cell, count; nil when it fails
---@param arg1 integer
---@param arg2 integer
---@param arg3 Size
---@param arg4 Size
---@param arg5 integer
---@return userdata
function TableViewLayer:createEx(arg1, arg2, arg3, arg4, arg5) end
--- layer: its table, or nil
---@param arg1 userdata
---@return userdata
function TableViewLayer:getTableview(arg1) end
--- table: the one cell size
---@param arg1 userdata
---@return Size
function TableViewLayer:cellSizeForTable(arg1) end
--- event type: its handler, or 0
---@param arg1 integer
---@return integer
function TableViewLayer:getScriptHandler(arg1) end
--- the table, or nil
---@return userdata
function TableViewLayer:getTableView() end
--- as create and createEx
---@param arg1 integer
---@param arg2 integer
---@param arg3 Size
---@param arg4 Size
---@param arg5 integer
---@return boolean
---@overload fun(): boolean
---@overload fun(arg1: userdata[], arg2: integer, arg3: Size, arg4: Size): boolean
function TableViewLayer:init(arg1, arg2, arg3, arg4, arg5) end
--- table
---@param arg1 userdata
---@return integer
function TableViewLayer:numberOfCellsInTableView(arg1) end
--- handler: fn(cell, idx) fills the cells
---@param arg1 integer
function TableViewLayer:registCreateCellScript(arg1) end
--- {x, y, width, height} in the cell, handler: fn(idx)
---@param arg1 Rect
---@param arg2 integer
function TableViewLayer:registScriptEvent(arg1, arg2) end
--- handler, event type: fn(type)
---@param arg1 integer
---@param arg2 integer
function TableViewLayer:registerEventScriptHandler(arg1, arg2) end
--- moves the slider and runs the type 0 handler
function TableViewLayer:scrollViewDidScroll() end
--- runs the type 1 handler
function TableViewLayer:scrollViewDidZoom() end
--- nodes; the count follows
---@param arg1 userdata[]
function TableViewLayer:setCellArray(arg1) end
--- {width, height}
---@param arg1 Size
function TableViewLayer:setCellSize(arg1) end
--- count
---@param arg1 integer
function TableViewLayer:setNumberOfCell(arg1) end
--- track node (its child of tag 3 the piece), offset from the edge
---@param arg1 userdata
---@param arg2 number
function TableViewLayer:setSliderNode(arg1, arg2) end
--- no effect: touches follow the drawing order
---@param arg1 integer
function TableViewLayer:setTableViewTouchPriority(arg1) end
--- table, index: a filled cell
---@param arg1 userdata
---@param arg2 integer
---@return userdata
function TableViewLayer:tableCellAtIndex(arg1, arg2) end
--- table, cell, {x, y} in the cell: a tap
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 Vec2
function TableViewLayer:tableCellTouched(arg1, arg2, arg3) end
--- forgets the handlers of types 0 to 8
function TableViewLayer:unregisterAllScriptHandler() end
--- event type: forgets its handler
---@param arg1 integer
function TableViewLayer:unregisterEventScriptHandler(arg1) end

---@class CFileIoFun
CFileIoFun = {}
--- the bytes of the file found through the search paths, as read; nil when missing or empty (mode is ignored)
---@param arg1 string
---@param arg2 string
---@return string?
---@overload fun(arg1: string): string?
function CFileIoFun:getFileData(arg1, arg2) end
--- true when the file at this exact path can be opened for reading
---@param arg1 string
---@return boolean
function CFileIoFun:isFileAccess(arg1) end
--- delete the file at this path
---@param arg1 string
function CFileIoFun:removeFile(arg1) end
--- the array of a property-list file (dictionaries as tables); empty when missing or malformed
---@param arg1 string
---@return table
function CFileIoFun:loadXmlFile(arg1) end

---@class TableViewExLayer : eng.Layer
TableViewExLayer = {}
--- an empty layer
---@return userdata
function TableViewExLayer:new() end
--- cell function, count, direction, {width, height}, event function, nodes: script cells
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 userdata[]
---@return userdata
function TableViewExLayer:createEx(arg1, arg2, arg3, arg4, arg5, arg6) end
--- cell function, count, direction, {width, height}, event function, {width, height} of a cell
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 Size
---@return userdata
function TableViewExLayer:createEx2(arg1, arg2, arg3, arg4, arg5, arg6) end
--- layer: its table, or nil
---@param arg1 userdata
---@return userdata
function TableViewExLayer:getTableview(arg1) end
--- table, index: the size it takes in the layout
---@param arg1 userdata
---@param arg2 integer
---@return Size
function TableViewExLayer:cellSizeForTable(arg1, arg2) end
--- the table, or nil
---@return userdata
function TableViewExLayer:getTableView() end
--- as create, createEx and createEx2 (with nodes before the cell size)
---@param arg1 integer
---@param arg2 integer
---@param arg3 integer
---@param arg4 Size
---@param arg5 integer
---@param arg6 userdata[]
---@param arg7 Size
---@return boolean
---@overload fun(): boolean
---@overload fun(arg1: userdata[], arg2: integer, arg3: Size, arg4: integer, arg5: boolean): boolean
---@overload fun(arg1: integer, arg2: integer, arg3: integer, arg4: Size, arg5: integer, arg6: userdata[]): boolean
function TableViewExLayer:init(arg1, arg2, arg3, arg4, arg5, arg6, arg7) end
--- table
---@param arg1 userdata
---@return Size
function TableViewExLayer:maxCellSizeForTable(arg1) end
--- table
---@param arg1 userdata
---@return integer
function TableViewExLayer:numberOfCellsInTableView(arg1) end
--- function: fn(cell, idx) fills the cells
---@param arg1 integer
function TableViewExLayer:registScriptCellCreateHandler(arg1) end
--- {x, y, width, height} in the cell, function: fn(idx) on a tap
---@param arg1 Rect
---@param arg2 integer
function TableViewExLayer:registScriptEvent(arg1, arg2) end
--- function: fn(event) hears the events
---@param arg1 integer
function TableViewExLayer:registScriptHandler(arg1) end
--- nodes: new cells, the table reloaded at its start
---@param arg1 userdata[]
function TableViewExLayer:resetCellArray(arg1) end
--- moves the slider
function TableViewExLayer:scrollViewDidScroll() end
--- nothing
function TableViewExLayer:scrollViewDidZoom() end
--- true: a released drag snaps
---@param arg1 boolean
function TableViewExLayer:setAdjustCellPosition(arg1) end
--- nodes
---@param arg1 userdata[]
function TableViewExLayer:setCellArray(arg1) end
--- a flag kept for scripts
---@param arg1 boolean
function TableViewExLayer:setMoveCellStep(arg1) end
--- count
---@param arg1 integer
function TableViewExLayer:setNumberOfCell(arg1) end
--- index, animated: select its cell and snap
---@param arg1 integer
---@param arg2 boolean
function TableViewExLayer:setSelectCell(arg1, arg2) end
--- track node (its child of tag 3 the piece), offset from the edge
---@param arg1 userdata
---@param arg2 number
function TableViewExLayer:setSliderNode(arg1, arg2) end
--- no effect: touches follow the drawing order
---@param arg1 integer
function TableViewExLayer:setTableViewTouchPriority(arg1) end
--- table, index: a filled cell
---@param arg1 userdata
---@param arg2 integer
---@return userdata
function TableViewExLayer:tableCellAtIndex(arg1, arg2) end
--- table, cell, old cell: the "select" event
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
function TableViewExLayer:tableCellSelected(arg1, arg2, arg3) end
--- table, cell, {x, y} in the cell: a tap
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 Vec2
function TableViewExLayer:tableCellTouched(arg1, arg2, arg3) end
--- table
---@param arg1 userdata
---@return Size
function TableViewExLayer:totalSizeForTable(arg1) end
--- nodes, direction, {width, height}, event function, adjust: one node per cell; nil when it fails
---@param arg1 userdata[]
---@param arg2 integer
---@param arg3 Size
---@param arg4 integer
---@param arg5 boolean
---@return userdata
function TableViewExLayer:create(arg1, arg2, arg3, arg4, arg5) end

---@class eng.ControlRadio : eng.Control
ControlRadio = {}
--- an uninitialised control; initWithRadioAndBackGroundSprite sets it up
---@return userdata
function ControlRadio:new() end
--- radio [, background]; or radio, label, label position; or radio, background, label, label position (0 keep, 1 centred, 2 beside)
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@param arg4 integer
---@return userdata
---@overload fun(arg1: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata): userdata
---@overload fun(arg1: userdata, arg2: userdata, arg3: integer): userdata
function ControlRadio:create(arg1, arg2, arg3, arg4) end
---@return boolean
function ControlRadio:doesAdjustBackgroundImage() end
--- the one shown now
---@return userdata
function ControlRadio:getBackgroundSprite() end
--- state's, else the normal one's
---@param arg1 integer
---@return userdata
function ControlRadio:getBackgroundSpriteForState(arg1) end
---@return boolean
function ControlRadio:getCanGiveup() end
---@return string
function ControlRadio:getCurrentTitle() end
--- {r, g, b}
---@return Color3B
function ControlRadio:getCurrentTitleColor() end
---@return string
function ControlRadio:getGrounpId() end
---@return integer
function ControlRadio:getHorizontalOrigin() end
---@return boolean
function ControlRadio:getIgnorebyMoved() end
--- {x, y}
---@return Vec2
function ControlRadio:getLabelAnchorPoint() end
--- 0 keep, 1 centred, 2 beside
---@return integer
function ControlRadio:getLabelPosition() end
--- 0 ... 255
---@return integer
function ControlRadio:getOpacity() end
--- {width, height}
---@return Size
function ControlRadio:getPreferredSize() end
---@return boolean
function ControlRadio:getRadioScale9Enabled() end
--- the check image in use
---@return userdata
function ControlRadio:getRadioSprite() end
--- the state's own, else nil
---@param arg1 integer
---@return userdata
function ControlRadio:getRadioSpriteForState(arg1) end
---@return boolean
function ControlRadio:getSingleSelect() end
--- {r, g, b}
---@param arg1 integer
---@return Color3B
function ControlRadio:getTitleColorForState(arg1) end
--- state's, else the normal one's
---@param arg1 integer
---@return string
function ControlRadio:getTitleForState(arg1) end
---@return userdata
function ControlRadio:getTitleLabel() end
---@param arg1 integer
---@return userdata
function ControlRadio:getTitleLabelForState(arg1) end
---@return integer
function ControlRadio:getVerticalMargin() end
--- radio, background, label, label position
---@param arg1 userdata
---@param arg2 userdata
---@param arg3 userdata
---@param arg4 integer
---@return boolean
function ControlRadio:initWithRadioAndBackGroundSprite(arg1, arg2, arg3, arg4) end
--- bring the look in line with the state
function ControlRadio:needsLayout() end
--- {x, y}: true when claimed
---@param arg1 Vec2
---@return boolean
function ControlRadio:onTouchBegan(arg1) end
--- {x, y}
---@param arg1 Vec2
function ControlRadio:onTouchCancelled(arg1) end
--- {x, y}
---@param arg1 Vec2
function ControlRadio:onTouchEnded(arg1) end
--- {x, y}
---@param arg1 Vec2
function ControlRadio:onTouchMoved(arg1) end
---@param arg1 boolean
function ControlRadio:setAdjustBackgroundImage(arg1) end
---@param arg1 userdata
function ControlRadio:setBackgroundSprite(arg1) end
--- Scale9Sprite, state
---@param arg1 userdata
---@param arg2 integer
function ControlRadio:setBackgroundSpriteForState(arg1, arg2) end
--- a selected single-select control deselects by touch
---@param arg1 boolean
function ControlRadio:setCanGiveup(arg1) end
--- CRadioGrounp: join it
---@param arg1 userdata
function ControlRadio:setGroup(arg1) end
---@param arg1 string
function ControlRadio:setGroupId(arg1) end
--- a touch whose container moved over 20 points is no tap
---@param arg1 boolean
function ControlRadio:setIgnorebyMoved(arg1) end
--- {x, y}
---@param arg1 Vec2
function ControlRadio:setLabelAnchorPoint(arg1) end
--- 0 keep, 1 centred, 2 beside
---@param arg1 integer
function ControlRadio:setLabelPosition(arg1) end
--- horizontal origin, vertical margin
---@param arg1 integer
---@param arg2 integer
function ControlRadio:setMargins(arg1, arg2) end
--- 0 ... 255, also on every child
---@param arg1 integer
function ControlRadio:setOpacity(arg1) end
--- {width, height}
---@param arg1 Size
function ControlRadio:setPreferredSize(arg1) end
---@param arg1 boolean
function ControlRadio:setRadioScale9Enabled(arg1) end
---@param arg1 userdata
function ControlRadio:setRadioSprite(arg1) end
--- Scale9Sprite, state
---@param arg1 userdata
---@param arg2 integer
function ControlRadio:setRadioSpriteForState(arg1, arg2) end
--- value changed when it changes
---@param arg1 boolean
function ControlRadio:setSelected(arg1) end
---@param arg1 boolean
function ControlRadio:setSingleSelect(arg1) end
--- {r, g, b}, state
---@param arg1 Color3B
---@param arg2 integer
function ControlRadio:setTitleColorForState(arg1, arg2) end
--- title, state
---@param arg1 string
---@param arg2 integer
function ControlRadio:setTitleForState(arg1, arg2) end
---@param arg1 userdata
function ControlRadio:setTitleLabel(arg1) end
--- node, state
---@param arg1 userdata
---@param arg2 integer
function ControlRadio:setTitleLabelForState(arg1, arg2) end

---@class eng.TableViewEx : eng.ScrollView
TableViewEx = {}
--- a table not set up yet: initWithViewSize next
---@return userdata
function TableViewEx:new() end
--- layer, {width, height} [, container]: the layer serves the cells
---@param arg1 userdata
---@param arg2 Size
---@param arg3 userdata
---@return userdata
---@overload fun(arg1: userdata, arg2: Size): userdata
function TableViewEx:create(arg1, arg2, arg3) end
--- animated: the selected cell into place
---@param arg1 boolean
function TableViewEx:adjustCellPosition(arg1) end
--- index: the cell in use, or nil
---@param arg1 integer
---@return userdata
function TableViewEx:cellAtIndex(arg1) end
--- a recycled cell, or nil
---@return userdata
function TableViewEx:dequeueCell() end
--- cell: selected, the delegate told even when it was
---@param arg1 userdata
function TableViewEx:forceSelectCell(arg1) end
--- the layer serving the cells, or nil
---@return userdata
function TableViewEx:getDataSource() end
--- the layer told of events, or nil
---@return userdata
function TableViewEx:getDelegate() end
--- the selected cell, or nil
---@return userdata
function TableViewEx:getSelectedCell() end
--- 0 or 1
---@return integer
function TableViewEx:getVerticalFillOrder() end
--- {width, height}: sets up a table made with new
---@param arg1 Size
---@return boolean
function TableViewEx:initWithViewSize(arg1) end
--- index, after the data source gained it
---@param arg1 integer
function TableViewEx:insertCellAtIndex(arg1) end
--- a flag kept for scripts
---@param arg1 boolean
function TableViewEx:moveCellByStep(arg1) end
--- id, {x, y} in world points: true when claimed
---@param arg1 integer
---@param arg2 Vec2
---@return boolean
function TableViewEx:onTouchBegan(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewEx:onTouchCancelled(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewEx:onTouchEnded(arg1, arg2) end
--- id, {x, y}
---@param arg1 integer
---@param arg2 Vec2
function TableViewEx:onTouchMoved(arg1, arg2) end
--- asks the data source for everything again
function TableViewEx:reloadData() end
--- index, after the data source lost it
---@param arg1 integer
function TableViewEx:removeCellAtIndex(arg1) end
--- the next content-size update returns to the start
function TableViewEx:resetOldDirection() end
--- lays the cells in view out again
function TableViewEx:scrollViewDidScroll() end
--- nothing
function TableViewEx:scrollViewDidZoom() end
--- index, animated: select its cell (telling the delegate), then snap
---@param arg1 integer
---@param arg2 boolean
function TableViewEx:selecteCell(arg1, arg2) end
--- true: a released drag snaps
---@param arg1 boolean
function TableViewEx:setAdjustCellPosition(arg1) end
--- layer
---@param arg1 userdata
function TableViewEx:setDataSource(arg1) end
--- layer
---@param arg1 userdata
function TableViewEx:setDelegate(arg1) end
--- cell, or index, animated (then snapped); no notification when it is selected already
---@param arg1 integer
---@param arg2 boolean
---@overload fun(arg1: userdata)
function TableViewEx:setSelectedCell(arg1, arg2) end
--- 0 or 1
---@param arg1 integer
function TableViewEx:setVerticalFillOrder(arg1) end
--- index: its cell made anew
---@param arg1 integer
function TableViewEx:updateCellAtIndex(arg1) end

---@class SpriteWithHue : eng.Sprite
SpriteWithHue = {}
--- file [, rect]; nil when the file cannot be loaded
---@param arg1 string
---@param arg2 Rect
---@return userdata
---@overload fun(arg1: string): userdata
function SpriteWithHue:create(arg1, arg2) end
--- texture [, rect, rotated]; nil for nil
---@param arg1 userdata
---@param arg2 Rect
---@param arg3 boolean
---@return userdata
---@overload fun(arg1: userdata): userdata
function SpriteWithHue:createWithTexture(arg1, arg2, arg3) end
--- frame; nil for nil
---@param arg1 userdata
---@return userdata
function SpriteWithHue:createWithSpriteFrame(arg1) end
--- a frame name of the sprite-frame cache; nil if unknown
---@param arg1 string
---@return userdata
function SpriteWithHue:createWithSpriteFrameName(arg1) end
--- radians
---@return number
function SpriteWithHue:getHue() end
--- radians: 2 pi / 3 turns red into green
---@param arg1 number
function SpriteWithHue:setHue(arg1) end

---@class LabelFX : eng.LabelTTF
LabelFX = {}
--- an empty label; initWithString sets it up
---@return userdata
function LabelFX:new() end
--- text, font, size, {width, height}, hAlign, vAlign, shadow size (pixels, 0 for none), shadow {r, g, b, a}
---@param arg1 string
---@param arg2 string
---@param arg3 number
---@param arg4 Size
---@param arg5 integer
---@param arg6 integer
---@param arg7 integer
---@param arg8 Color4B
---@return userdata
function LabelFX:create(arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8) end
--- an empty text
---@return string
function LabelFX:description() end
--- the arguments of create; true
---@param arg1 string
---@param arg2 string
---@param arg3 number
---@param arg4 Size
---@param arg5 integer
---@param arg6 integer
---@param arg7 integer
---@param arg8 Color4B
---@return boolean
function LabelFX:initWithString(arg1, arg2, arg3, arg4, arg5, arg6, arg7, arg8) end
--- {r, g, b}: the text colour
---@param arg1 Color3B
function LabelFX:setColor(arg1) end
--- {r, g, b}, {r, g, b}: the node's colour only; the text keeps its colour
---@param arg1 Color3B
---@param arg2 Color3B
function LabelFX:setColor2(arg1, arg2) end
--- {r, g, b, a}: the outline's, from the next frame
---@param arg1 Color4B
function LabelFX:setShadowColor(arg1) end
--- UTF-8 text
---@param arg1 string
function LabelFX:setString(arg1) end
function LabelFX:updateColor() end

---@class CheckMoveLayer : eng.Layer
CheckMoveLayer = {}
--- a watch without boundaries
---@return userdata
function CheckMoveLayer:new() end
--- a watch without boundaries
---@return userdata
function CheckMoveLayer:create() end
--- {boundaries...}, CallFunManager index: watch x
---@param arg1 integer[]
---@param arg2 integer
function CheckMoveLayer:RegistXRect(arg1, arg2) end
--- {boundaries...}, CallFunManager index: watch y
---@param arg1 integer[]
---@param arg2 integer
function CheckMoveLayer:RegistYRect(arg1, arg2) end
function CheckMoveLayer:onEnter() end
function CheckMoveLayer:onExit() end

---@class eng.CRadioGrounp : eng.Ref
CRadioGrounp = {}
--- an empty group without a name; init(id) names it
---@return userdata
function CRadioGrounp:new() end
--- an empty group of the id
---@param arg1 string
---@return userdata
function CRadioGrounp:create(arg1) end
--- node; nil and members are ignored
---@param arg1 userdata
function CRadioGrounp:addChild(arg1) end
--- the members, in order
---@return userdata[]
function CRadioGrounp:getChildren() end
---@return integer
function CRadioGrounp:getChildrenCount() end
---@return string
function CRadioGrounp:getGroupId() end
--- id: empty the group and name it
---@param arg1 string
---@return boolean
function CRadioGrounp:init(arg1) end
---@return boolean
function CRadioGrounp:isSelectedAll() end
--- empty the member list; the group stays
function CRadioGrounp:release() end
--- node
---@param arg1 userdata
function CRadioGrounp:removeChild(arg1) end
--- select or deselect every member with single select off
---@param arg1 boolean
function CRadioGrounp:selectAll(arg1) end
---@param arg1 string
function CRadioGrounp:setGroupId(arg1) end

---@class CUpdate
CUpdate = {}
--- a CUpdate of the script's own, deleted by the collector
---@return userdata
function CUpdate:new() end
--- the process's instance
---@return userdata
function CUpdate:GetInstance() end
--- the application's version, '_' as '.'
---@return string
function CUpdate:GetCurVersionString() end
--- where name is loaded from: a downloaded copy or the package
---@param arg1 string
---@return string
function CUpdate:GetLoadFilePath(arg1) end
--- nil silences the notifications
---@param arg1 userdata
function CUpdate:setDelegate(arg1) end
--- create the transfer handle; needed before a task
function CUpdate:Init() end
--- release the transfer handle
function CUpdate:ClearCurl() end
--- the writable directory, ending with '/'
---@return string
function CUpdate:GetLocalRootFolder() end
--- always 1
---@return integer
function CUpdate:GetNetType() end
--- the application package's version
---@return string
function CUpdate:GetPackageVersion() end
--- create one directory; an existing one is success
---@param arg1 string
---@return boolean
function CUpdate:CreateDirectory(arg1) end
--- create the missing directories before the last '/'
---@param arg1 string
---@return boolean
function CUpdate:CreateDirByPath(arg1) end
--- size in bytes, -1 when unreadable
---@param arg1 string
---@return integer
function CUpdate:GetFileSize(arg1) end
--- copy a file (source, target) inside the writable directory
---@param arg1 string
---@param arg2 string
---@return boolean
function CUpdate:CopyFiles(arg1, arg2) end
--- remove a directory tree inside the writable directory
---@param arg1 string
---@return boolean
function CUpdate:DeleteFolder(arg1) end
--- copy a directory tree (source, target) inside the writable directory
---@param arg1 string
---@param arg2 string
---@return boolean
function CUpdate:CopyFolder(arg1, arg2) end
--- write version as the whole of path (empty or over 127 characters: nothing)
---@param arg1 string
---@param arg2 string
function CUpdate:UpdateLocalVersion(arg1, arg2) end
--- write the texts one after another as the whole of path
---@param arg1 string
---@param arg2 string[]
function CUpdate:UpdateHadDownloadFiles(arg1, arg2) end
--- fetch url to a local path now, on the calling thread
---@param arg1 string
---@param arg2 string
---@return boolean
function CUpdate:download(arg1, arg2) end
--- fetch names (plain, or "<sha256> <size> <name>") from urlRoot .. 'Resources/' .. name to localRoot .. name in the background; doneFunction (optional) is called with (localRoot, '1') when all are fetched
---@param arg1 string[]
---@param arg2 string
---@param arg3 string
---@param arg4 string
---@overload fun(arg1: string[], arg2: string, arg3: string)
function CUpdate:DownloadFilelist(arg1, arg2, arg3, arg4) end
--- the file-list task run now, with the last list given
function CUpdate:DownLoadFilelist_thred() end
--- fetch url to a local path in the background; the named function (unless '') is called with (path, '1') on success
---@param arg1 string
---@param arg2 string
---@param arg3 string
function CUpdate:DownLoadFile_thread(arg1, arg2, arg3) end
--- the single-file task run now
---@param arg1 string
---@param arg2 string
---@param arg3 string
function CUpdate:DownLoadFile_thread_pro(arg1, arg2, arg3) end

---@class CallFunManager
CallFunManager = {}
--- store a callback function; returns its index for native widgets (1, 2, ...)
---@param arg1 function
---@return integer
function CallFunManager:setFunction(arg1) end
--- the script handler id of an index, 0 if none
---@param arg1 integer
---@return integer
function CallFunManager:getFunction(arg1) end
--- the index of a script handler id, 0 if none
---@param arg1 integer
---@return integer
function CallFunManager:getIndex(arg1) end

host = {}
--- stop after this frame; the process exits with status (default 0)
---@param arg1 integer
---@overload fun()
function host.quit(arg1) end
--- call fn(frame) at the start of every frame
---@param arg1 function
function host.on_frame(arg1) end
--- the activity goes to the background before the next frame
function host.enter_background() end
--- the activity comes back before the next frame
function host.enter_foreground() end
--- "playing", "paused" or "ended"
---@return string
function host.music_state() end
--- save this frame as a PNG at path once it is drawn
---@param arg1 string
function host.screenshot(arg1) end
--- drop the GL context and make a new one before the next frame, as a device does after the background
function host.lose_context() end
--- a touch of id at design point (x, y), origin bottom left, at the start of the next frame
---@param arg1 "began"|"moved"|"ended"|"cancelled"
---@param arg2 integer
---@param arg3 number
---@param arg4 number
function host.touch(arg1, arg2, arg3, arg4) end
--- the key pressed and released at the start of the next frame
---@param arg1 "back"|"menu"
function host.key(arg1) end
