#!/bin/bash
# Draws the pictures of the six configuration scopes into the folder it is given (the build's): a 16x16 tree picture
# ICNK_K_<scope>.png and the button picture ICNK_K_<scope>_32_16.png (the picture and its greyed form side by
# side). The subject: a building (company), a person (user), a program window (program), a screen
# (workstation); a blue cylinder in the corner marks values kept in the system database, an orange one those kept
# in the company's. Needs ImageMagick.
set -euo pipefail
out=${1:?usage: draw_scope_bitmaps.sh <output folder>}
mkdir -p "$out"

building=(-fill '#8a9bb0' -stroke '#3c4a5c' -draw 'rectangle 2,3 10,15' -fill '#ffe680' -stroke none
  -draw 'rectangle 4,5 5,6' -draw 'rectangle 7,5 8,6' -draw 'rectangle 4,8 5,9' -draw 'rectangle 7,8 8,9'
  -fill '#5a3d1e' -draw 'rectangle 5,12 7,15')
person=(-fill '#f2c79b' -stroke '#8a5a2b' -draw 'circle 7,4 7,1' -fill '#3f7fc4' -stroke '#1f4f84'
  -draw 'roundrectangle 2,8 12,15 3,3')
program=(-fill '#ffffff' -stroke '#3c4a5c' -draw 'rectangle 1,2 13,13' -fill '#3f7fc4' -stroke none
  -draw 'rectangle 2,3 12,5' -fill '#c8d2de' -draw 'rectangle 3,7 11,8' -draw 'rectangle 3,10 9,11')
screen=(-fill '#2d3540' -stroke '#1a1f26' -draw 'rectangle 1,2 13,11' -fill '#7fc0f0' -stroke none
  -draw 'rectangle 2,3 12,10' -fill '#6b7684' -draw 'rectangle 6,12 8,13' -draw 'rectangle 3,14 11,15')
sys=(-fill '#2f6fd0' -stroke '#173a70' -draw 'roundrectangle 10,9 15,15 2,1' -fill '#8fb8f0' -stroke none
  -draw 'rectangle 11,10 14,10')
firm=(-fill '#f08a24' -stroke '#8a4a0c' -draw 'roundrectangle 10,9 15,15 2,1' -fill '#ffd09a' -stroke none
  -draw 'rectangle 11,10 14,10')

# draw <name> <subject array> [<badge array>]
draw() {
  local name=$1
  local -n subject=$2
  local -a badge=()
  if [ $# -gt 2 ]; then
    local -n chosen=$3
    badge=("${chosen[@]}")
  fi
  convert -size 16x16 xc:none "${subject[@]}" "${badge[@]}" -strip "PNG32:$out/$name.png"
  convert "$out/$name.png" \( "$out/$name.png" -colorspace Gray -channel A -evaluate multiply 0.6 +channel \) \
    +append -strip "PNG32:$out/${name}_32_16.png"
}

draw ICNK_K_FIRMA building
draw ICNK_K_USER_SYS person sys
draw ICNK_K_PROGRAM program
draw ICNK_K_STAN_SYS screen sys
draw ICNK_K_STAN_FIRMA screen firm
draw ICNK_K_USER_FIRM person firm
