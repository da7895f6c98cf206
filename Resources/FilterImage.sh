# Draws Resources/FilterImage.png, the effects panel's sample picture (run from the source root).
convert -size 240x168 gradient:'#2f6fb0-#f6c27a' \
  -fill '#fff3b0' -draw 'circle 172,52 172,30' \
  -fill '#3f7d3a' -draw 'polygon 0,120 40,92 90,110 140,84 200,104 240,90 240,168 0,168' \
  -fill '#2b5a2a' -draw 'polygon 0,140 60,118 120,136 180,120 240,132 240,168 0,168' \
  -fill '#c0392b' -draw 'rectangle 40,112 78,140' -fill '#7b2418' -draw 'polygon 36,112 59,94 82,112' \
  -fill '#f1e6c8' -draw 'rectangle 52,124 62,140' \
  -fill '#1f3b73' -draw 'rectangle 150,128 240,168' -fill '#8fb3e0' -draw 'line 150,140 240,140' \
  -fill '#e84a8a' -draw 'circle 110,148 110,141' -fill '#f5d033' -draw 'circle 124,152 124,146' \
  PNG24:Resources/FilterImage.png
