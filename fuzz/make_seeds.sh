#!/usr/bin/env bash
# Seeds the fuzz corpora from a build's assets and the tests' fixtures, trimmed small:
#   bash fuzz/make_seeds.sh build/test/assets
# Existing corpus files are kept; the seeds are added beside them (names "seed-*").
set -euo pipefail
assets=$(cd "${1:?usage: make_seeds.sh <build>/assets}" && pwd)
cd "$(dirname "$0")"
c=corpus
mkdir -p $c/{fuzz_json_tables,fuzz_plist,fuzz_particles,fuzz_bitmap_font,fuzz_png_header,fuzz_script,fuzz_ad_value_body,fuzz_http_reply,fuzz_board}

for f in stage_easy.json stage_crazy.json title_en.json performance_easy_en.json magic.json; do
  cp "$assets/$f" "$c/fuzz_json_tables/seed-$f"
done
cp "$assets/Localized_en.plist" "$c/fuzz_plist/seed-Localized_en.plist"
cp "$assets/fireworks09.plist" "$c/fuzz_particles/seed-fireworks09.plist"
cp "$assets/fireworks09.plist" "$c/fuzz_plist/seed-fireworks09.plist"
# A font's head, its first glyphs and its kernings are all the parser's cases.
for f in mine_game.fnt mine_howto.fnt; do
  { grep -v '^char \|^kerning ' "$assets/$f"; grep '^char ' "$assets/$f" | sed -n 1,12p; grep '^kerning ' "$assets/$f" | sed -n 1,4p; } \
    > "$c/fuzz_bitmap_font/seed-$f" || true
done
for f in fireworks_spark.png front_panel_s.png 1.png; do cp "$assets/$f" "$c/fuzz_png_header/seed-$f"; done
cp ../tests/support/smoke.script "$c/fuzz_script/seed-smoke.script"
