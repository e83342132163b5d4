#!/bin/sh
# Renders the drawings into the images that the resource file ships: the toolbar's at
# 16 x 15 pixels and at 1.5 and 2 times that, the windows' at 16 to 64 pixels square.
# Needs ImageMagick and rsvg-convert. Run it after changing a drawing and commit the images with it.
set -e
cd "$(dirname "$0")"

# render SIZE SCALE OUTPUT DRAWING...
render() {
    canvas=$1 factor=$2 output=$3
    shift 3
    # ImageMagick puts the centre of a pixel at whole coordinates, the drawings at half ones.
    drawing=$(cat "$@" | grep -v '^#')
    convert -size "$canvas" xc:none -draw "affine $factor 0 0 $factor -0.5 -0.5 $drawing" "PNG32:$output"
}

for name in new open save cut copy paste fight about; do
    render 16x15 1 "../toolbar/$name.png" "$name.mvg"
    render 24x23 1.5 "../toolbar/$name@1.5x.png" "$name.mvg"
    render 32x30 2 "../toolbar/$name@2x.png" "$name.mvg"
done
for size in 16 24 32 48 64; do
    scale=$(echo "scale=3; $size / 32" | bc)
    render "${size}x$size" "$scale" "../icons/document-$size.png" window.mvg
    render "${size}x$size" "$scale" "../icons/skirma-$size.png" window.mvg border.mvg
done
# The program's icon for desktops and menus, from its scalable drawing (needs rsvg-convert).
for size in 16 32 48 64 128 256; do
    mkdir -p "../icons/hicolor/${size}x$size/apps"
    rsvg-convert -w "$size" -h "$size" -o "../icons/hicolor/${size}x$size/apps/org.skirma.Skirma.png" skirma.svg
done
