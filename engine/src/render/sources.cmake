list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/BMFontData.cpp
  ${MODULE_DIR}/ClippingNode.cpp
  ${MODULE_DIR}/Image.cpp
  ${MODULE_DIR}/Label.cpp
  ${MODULE_DIR}/LayerColor.cpp
  ${MODULE_DIR}/NineSliceSprite.cpp
  ${MODULE_DIR}/OffscreenView.cpp
  ${MODULE_DIR}/ProgressTimer.cpp
  ${MODULE_DIR}/RenderQueue.cpp
  ${MODULE_DIR}/RenderTexture.cpp
  ${MODULE_DIR}/RenderThread.cpp
  ${MODULE_DIR}/Renderer.cpp
  ${MODULE_DIR}/Sprite.cpp
  ${MODULE_DIR}/SpriteFrame.cpp
  ${MODULE_DIR}/SpriteFrameCache.cpp
  ${MODULE_DIR}/TextRaster.cpp
  ${MODULE_DIR}/TextRuns.cpp
  ${MODULE_DIR}/Texture2D.cpp
  ${MODULE_DIR}/TextureCache.cpp
  ${MODULE_DIR}/TextureSheet.cpp
)
pkg_check_modules(CORVANTA_RENDER_DEPS REQUIRED IMPORTED_TARGET egl glesv2 sdl2 SDL2_image SDL2_ttf fribidi)
list(APPEND ENGINE_PRIVATE_LIBS PkgConfig::CORVANTA_RENDER_DEPS)
