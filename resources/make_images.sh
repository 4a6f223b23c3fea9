#!/bin/sh
# Draws the program's pictures: menu image list, logo, login and menu-screen
# pictures, and the clouds background. Needs ImageMagick 6 (convert).
# Run from anywhere; writes next to this script.
set -e
cd "$(dirname "$0")"
C=${CONVERT:-convert}

# Menu image list: drawn at 64 px and scaled to 16 px for smooth edges.
icon() {  # name, MVG drawing
    $C -size 64x64 xc:none -draw "$2" -resize 16x16 -depth 8 -strip "menu/$1.png"
}
person='fill #2f6fb3 stroke #1d4a7a stroke-width 2 circle 32,20 32,9 roundrectangle 14,34 50,60 12,12'
icon 01 "fill #7aa7d6 stroke #4a77a6 stroke-width 2 circle 44,18 44,8 roundrectangle 30,30 60,56 10,10 $person"
icon 02 "fill #e8b422 stroke #8a6a10 stroke-width 3 ellipse 32,50 22,8 0,360 ellipse 32,40 22,8 0,360 ellipse 32,30 22,8 0,360 ellipse 32,20 22,8 0,360"
icon 03 "fill #ffffff stroke #555555 stroke-width 3 rectangle 10,6 54,58 stroke #2f6fb3 stroke-width 4 line 18,18 46,18 line 18,30 46,30 line 18,42 46,42"
icon 04 "fill #cfe3f7 stroke #333333 stroke-width 6 circle 27,27 27,9 stroke-width 10 line 40,40 58,58"
icon 05 "fill none stroke #6b6b6b stroke-width 12 stroke-dasharray 7,7 circle 32,32 32,12 stroke-dasharray none fill #9a9a9a stroke #555555 stroke-width 4 circle 32,32 32,18 fill #ffffff circle 32,32 32,26"
icon 06 "fill #ffffff stroke #555555 stroke-width 2 rectangle 4,4 60,60 fill #3a9a3a stroke none rectangle 12,36 22,56 fill #e0a020 rectangle 27,22 37,56 fill #c03030 rectangle 42,12 52,56"
icon 07 "fill #d8d8d8 stroke #444444 stroke-width 3 roundrectangle 6,24 58,48 6,6 fill #ffffff rectangle 16,6 48,26 rectangle 16,40 48,60 stroke #2f6fb3 line 22,48 42,48 line 22,54 38,54"
icon 08 "fill #3a3a3a stroke #222222 stroke-width 2 roundrectangle 4,6 60,44 4,4 fill #4f8fd6 stroke none rectangle 10,12 54,38 fill #777777 rectangle 26,44 38,54 rectangle 16,54 48,60"
icon 09 "fill #9a9a9a stroke #444444 stroke-width 3 ellipse 32,16 24,8 0,360 rectangle 8,16 56,54 ellipse 32,54 24,8 0,180 fill #c03030 stroke none rectangle 10,26 54,44 fill #e04848 ellipse 32,16 20,5 0,360"
icon 10 "fill #f0a020 stroke #8a5a00 stroke-width 2 ellipse 32,14 16,9 180,360 rectangle 14,13 50,17 fill #f2c79a stroke #8a6a50 circle 32,26 32,16 fill #2f6fb3 stroke #1d4a7a roundrectangle 14,38 50,62 12,12"
icon 11 "fill #ffffff stroke #555555 stroke-width 3 path 'M 12,4 L 42,4 L 54,16 L 54,60 L 12,60 Z' fill #dddddd path 'M 42,4 L 42,16 L 54,16 Z' stroke #c03030 stroke-width 4 line 20,28 46,28 line 20,38 46,38 line 20,48 36,48"
icon 12 "fill #f7e27a stroke #8a7a20 stroke-width 3 path 'M 4,16 L 60,16 L 60,26 A 6,6 0 0,0 60,38 L 60,48 L 4,48 L 4,38 A 6,6 0 0,0 4,26 Z' stroke-dasharray 4,4 line 44,18 44,46"
icon 13 "fill #a0522d stroke #5a2a10 stroke-width 3 rectangle 8,4 34,60 fill #e8b422 stroke none circle 28,34 28,31 stroke #c03030 stroke-width 7 line 38,32 58,32 fill #c03030 stroke none path 'M 50,20 L 62,32 L 50,44 Z'"
icon 14 "fill #ffffff stroke #555555 stroke-width 3 rectangle 6,10 58,58 fill #c03030 rectangle 6,10 58,22 fill #555555 stroke none rectangle 16,4 22,16 rectangle 42,4 48,16 fill #2f6fb3 rectangle 14,28 24,36 rectangle 28,28 38,36 rectangle 42,28 52,36 rectangle 14,42 24,50 rectangle 28,42 38,50"
icon close "fill #e8b422 stroke #8a6a10 stroke-width 3 path 'M 4,14 L 24,14 L 30,20 L 60,20 L 60,56 L 4,56 Z'"
icon open "fill #c8941a stroke #8a6a10 stroke-width 3 path 'M 4,12 L 24,12 L 30,18 L 54,18 L 54,30 L 4,30 Z' fill #f2cc4a path 'M 4,56 L 14,28 L 62,28 L 52,56 Z'"

# Logo: a sprayed drop of paint on a gear-like ring with the initials.
$C -size 256x256 xc:none \
    -draw "fill none stroke #1d4a7a stroke-width 26 stroke-dasharray 20,16 circle 128,128 128,30" \
    -draw "fill #2f6fb3 stroke #1d4a7a stroke-width 6 circle 128,128 128,48" \
    -draw "fill #ffffff stroke none path 'M 128,70 C 150,110 176,130 176,158 A 48,48 0 0,1 80,158 C 80,130 106,110 128,70 Z'" \
    -font DejaVu-Sans-Bold -pointsize 44 -fill '#c03030' -gravity center -annotate +0+30 'RZ' \
    -resize 128x128 -depth 8 -strip images/logo.png

# Login picture: a key.
$C -size 192x192 xc:none \
    -draw "fill #e8b422 stroke #8a6a10 stroke-width 8 circle 60,96 60,52" \
    -draw "fill none stroke #8a6a10 stroke-width 8 circle 60,96 60,78" \
    -draw "fill #e8b422 stroke #8a6a10 stroke-width 6 path 'M 100,84 L 176,84 L 176,108 L 164,108 L 164,126 L 148,126 L 148,108 L 136,108 L 136,120 L 122,120 L 122,108 L 100,108 Z'" \
    -resize 64x64 -depth 8 -strip images/login.png

# The five small pictures of the menu screen: the plant's steps.
small() {  # name, MVG drawing
    $C -size 128x128 xc:none -draw "$2" -resize 40x40 -depth 8 -strip "images/$1.png"
}
small step1 "fill #4f8fd6 stroke #1d4a7a stroke-width 5 path 'M 64,10 C 84,44 102,62 102,84 A 38,38 0 0,1 26,84 C 26,62 44,44 64,10 Z' fill #ffffff stroke none ellipse 50,80 8,14 0,360"
small step2 "fill #8a8a8a stroke #444444 stroke-width 5 rectangle 14,44 114,84 fill #b5651d stroke none circle 36,64 36,54 circle 70,58 70,50 circle 92,70 92,62"
small step3 "fill #3a9a3a stroke #1d5a1d stroke-width 5 path 'M 40,10 L 88,10 L 88,20 L 80,20 L 80,52 L 112,112 L 16,112 L 48,52 L 48,20 L 40,20 Z' fill #8fd68f stroke none path 'M 34,88 L 94,88 L 106,108 L 22,108 Z'"
small step4 "fill #6b6b6b stroke #333333 stroke-width 5 rectangle 10,50 56,78 rectangle 56,58 70,70 rectangle 24,78 40,112 fill #c03030 stroke none circle 92,50 92,44 circle 104,64 104,59 circle 88,76 88,71 circle 112,84 112,80"
small step5 "fill #c8945a stroke #6a4a20 stroke-width 5 path 'M 14,44 L 64,24 L 114,44 L 114,100 L 64,120 L 14,100 Z' line 14,44 64,64 line 114,44 64,64 line 64,64 64,120 fill none stroke #8a6a30 stroke-width 8 line 39,34 89,54"

# Background: soft clouds.
$C -size 1280x800 -seed 7 plasma:fractal -colorspace gray -blur 0x10 -auto-level \
    -sigmoidal-contrast 6,60% -colorspace sRGB -type TrueColor +level-colors '#7fb0e0,#ffffff' \
    -quality 82 -strip clouds.jpg
