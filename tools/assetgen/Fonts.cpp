/*
 * Opens the font files through FreeType and wraps them as Cairo faces that this object owns. The
 * constructor starts the library first, since both open functions need it, then loads the two
 * required faces and the optional display face. A required face that fails to open is replaced by
 * a Cairo toy face, while a missing display face stays null. shipDisplay later re-reads the
 * display file from disk and passes its bytes to the Pack.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Pack.h"

namespace assetgen {

namespace {
// Cairo identifies user data by the address of this key, so its contents do not matter.
const cairo_user_data_key_t kFaceKey{};
void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}
}  // namespace

Fonts::Fonts(const std::string& dir, const std::string& displayFile) : dir_(dir) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "assetgen: FreeType could not start; using Cairo's own sans face\n");
        lib = nullptr;
    }
    // Must be set before the open calls below; with null they skip FreeType and take their
    // fallback path.
    library_ = lib;
    bold_ = open(dir + "/DejaVuSans-Bold.ttf", true);
    regular_ = open(dir + "/DejaVuSans.ttf", false);
    display_ = openOptional(displayFile);
    if (display_)
        displayFile_ = displayFile;
    else
        std::fprintf(stderr, "assetgen: display font %s not found; titles and numbers use the bold face\n",
                     displayFile.c_str());
}

// Returns null on failure and leaves fromFiles_ alone, unlike open, because display() can fall
// back to the bold face.
cairo_font_face_t* Fonts::openOptional(const std::string& file) {
    FT_Face face = nullptr;
    if (!library_ || file.empty() ||
        FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) != 0)
        return nullptr;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Ties the FreeType face to the Cairo face: doneFace runs when Cairo drops its last reference,
    // which may be later than our own destroy call.
    cairo_font_face_set_user_data(cf, &kFaceKey, face, doneFace);
    return cf;
}

namespace {
// A file that cannot be opened gives an empty vector, which Pack::writeFile counts as an error.
std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

void Fonts::shipDisplay(Pack& pack) const {
    // displayFile_ is filled in only when the display face opened.
    if (displayFile_.empty())
        return;
    pack.writeFile(kPackDisplay, readAll(displayFile_));
    // The licence travels with the face: Debian's copyright file of the package holds the OFL text.
    std::vector<unsigned char> licence = readAll("/usr/share/doc/fonts-dosis/copyright");
    // An empty buffer would be refused by writeFile, so a short built-in notice takes its place.
    if (licence.empty()) {
        const std::string note =
            "Dosis, copyright (c) 2011 Edgar Tolentino and Pablo Impallari, with Igino Marini.\n"
            "Licensed under the SIL Open Font License, Version 1.1.\n";
        licence.assign(note.begin(), note.end());
    }
    pack.writeFile(kPackDisplayLicence, licence);
}

Fonts::~Fonts() {
    // open returns a face on both of its paths, so only display_ needs a null check.
    cairo_font_face_destroy(bold_);
    cairo_font_face_destroy(regular_);
    if (display_)
        cairo_font_face_destroy(display_);
    // The FT faces go with their Cairo faces (user data); the library itself is kept until exit
    // because Cairo may still hold a face in its font cache.
}

// Clears fromFiles_ when it falls back, so a single missing required face makes fromFiles() false
// for the whole object.
cairo_font_face_t* Fonts::open(const std::string& file, bool boldFallback) {
    FT_Face face = nullptr;
    if (library_ && FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &face) == 0) {
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        cairo_font_face_set_user_data(cf, &kFaceKey, face, doneFace);
        return cf;
    }
    std::fprintf(stderr, "assetgen: font %s not found; using Cairo's own sans face\n", file.c_str());
    fromFiles_ = false;
    return cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                      boldFallback ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace assetgen
