# Plots of the balance run's CSV (scripts/balance): one panel per figure, by level.
# gnuplot -e "csv='docs/balance/balance.csv'; png='docs/balance/curve.png'; title='20 seeds'" tools/balance.gp
set terminal pngcairo size 1200,1200 font "DejaVu Sans,10"
set output png
set datafile separator ","
set key top left
set grid
set xlabel "level"
set xtics 1, 2
set multiplot layout 3,2 title "Difficulty curve of the whole loop (".title.")"

set title "first-try win rate"
set key bottom right
set ylabel "%"
set yrange [0:105]
plot csv every ::1 using 1:($3*100) with linespoints lw 2 pt 7 title "won on the first try", \
     40 with lines dt 2 lc rgb "red" title "40%"

set title "tries until won"
set key top left
set ylabel "tries"
set yrange [0:*]
plot csv every ::1 using 1:4 with linespoints lw 2 pt 7 title "mean", \
     csv every ::1 using 1:5 with linespoints lw 1 pt 6 title "most", \
     5 with lines dt 2 lc rgb "red" title "5 tries"

set title "fight length"
set ylabel "game seconds"
plot csv every ::1 using 1:7 with linespoints lw 2 pt 7 title "mean", \
     csv every ::1 using 1:8 with linespoints lw 1 pt 6 title "longest", \
     60 with lines dt 2 lc rgb "red" title "60 s"

set title "enemies down per fight"
set ylabel "enemies"
plot csv every ::1 using 1:9 with linespoints lw 2 pt 7 title "mean"

set title "the player's spinner at the start of the level"
set ylabel "tier"
set y2label "attack + defense"
set y2tics
plot csv every ::1 using 1:10 with linespoints lw 2 pt 7 title "best tier (mean)", \
     csv every ::1 using 1:11 with linespoints lw 1 pt 6 title "best tier (lowest)", \
     csv every ::1 using 1:12 axes x1y2 with linespoints lw 2 pt 5 title "power (mean, right)"

set title "garage before the level's fights"
set key bottom right
set ylabel "objects"
unset y2label
unset y2tics
plot csv every ::1 using 1:13 with linespoints lw 2 pt 7 title "delivered onto the grid", \
     csv every ::1 using 1:14 with linespoints lw 2 pt 6 title "merged"

unset multiplot
