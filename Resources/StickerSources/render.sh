#!/bin/sh
# Renders every sticker source in this folder to ../Stickers/<name>.png, 512 px on
# the longer side with a transparent background. Needs rsvg-convert (librsvg2-bin).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out="$here/../Stickers"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render.sh: rsvg-convert not found (install librsvg2-bin)" >&2
    exit 1
fi

mkdir -p "$out"
for svg in "$here"/*.svg; do
    name=$(basename "$svg" .svg)
    rsvg-convert --keep-aspect-ratio --width 512 --height 512 \
        --output "$out/$name.png" "$svg"
done
