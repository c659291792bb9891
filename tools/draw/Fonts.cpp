/*
 * Builds a Fontconfig configuration from the listed files alone and makes a Pango font map using
 * it the default, which has to happen before text is laid out, because a layout made earlier keeps
 * the font map it started with.
 */
#include "draw/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>
#include <cstdlib>

namespace draw {

const std::vector<FontFile>& fontFiles() {
    static const std::vector<FontFile> files = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core", "Bitstream Vera / DejaVu licence"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core", "Bitstream Vera / DejaVu licence"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-core", "Bitstream Vera / DejaVu licence"},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "fonts-ipafont-gothic", "IPA Font License"},
    };
    return files;
}

void installFontSet() {
    // A new configuration starts empty, so fonts installed on the system do not get in.
    FcConfig* config = FcConfigCreate();
    for (const auto& file : fontFiles()) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.path.c_str()))) {
            std::fprintf(stderr, "font file %s is missing: install the Debian package %s\n", file.path.c_str(),
                         file.package.c_str());
            std::exit(1);
        }
    }
    // The FreeType backend is asked for because a Fontconfig configuration can be set just on a
    // Fontconfig-based map.
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    // The map holds its own reference to the configuration.
    FcConfigDestroy(config);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    g_object_unref(map);
}

}  // namespace draw
