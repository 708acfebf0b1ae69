#pragma once
// Small pictures packed into one texture at run time, so that quads showing different ones of them
// (particles of several colours, say) share one batch and one draw call. Each picture keeps a border
// of one texel copied from its own edge: a filtered sample at the picture's edge then reads what it
// reads from the picture alone with its edges clamped, so a quad drawn from the sheet looks the same.

#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Texture2D;

struct TextureSheet {
    // The pictures in rows, in the order given, about as many to a row as there are rows, no wider
    // than `maxWidth` texels (widened to the widest picture); the sides are powers of two. The texture has
    // one reference for the caller (not autoreleased); `rects` gets each picture's rectangle in it, in texels
    // from the top-left. Null when no picture is given, one is null or a placeholder (a stand-in keeps its
    // own look), or the sheet would be more than `maxSide` texels on a side.
    static Texture2D* pack(const std::vector<const Texture2D*>& pictures, const std::string& key,
                           std::vector<Rect>& rects, int maxWidth = 512, int maxSide = 2048);
};

}  // namespace eng
