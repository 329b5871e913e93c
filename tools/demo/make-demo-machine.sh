#!/usr/bin/env bash
# make-demo-machine ROOT: a machine root for trying the program. Drive C: fixed, D: an
# optical drive holding a pressed (read-only) DVD-Video disc, E: a removable card with camera
# pictures, G: the DVD writer with a blank DVD-RAM; a model with
# TV, two tuners, the Fen screen, the ring window and DVD recording; a channel table from
# the channel set-up program and EPG data from yesterday to a week ahead, so that something
# is on at any hour (a broadcast day runs from 05:00 to 05:00).
# make-demo-machine ROOT --refresh-epg: only the EPG data again, when it was made on another day.
set -euo pipefail
root="${1:?usage: make-demo-machine ROOT [--refresh-epg]}"
bin="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$root"
root="$(cd "$root" && pwd)"
export TARVO_MACHINE_ROOT="$root"
host_shared="$root/drives/c/Users/Public/Documents/TarvoFen View"

# The guide's data and the data service's tree, from yesterday's broadcast day on.
make_epg() {
  local from
  from="$(date -d yesterday +%Y%m%d)"
  rm -rf "$host_shared/EPG" "$root/epgservice/www"
  mkdir -p "$host_shared/EPG"
  "$bin/epggen" "$host_shared/EPG" --days 8 --channels 7 --start "$from" >/dev/null
  "$bin/epgserve" "$root/epgservice/www" --days 8 --channels 7 --start "$from" >/dev/null
  date +%Y%m%d > "$root/epg-made-on"
}
if [ "${2:-}" = "--refresh-epg" ]; then
  [ "$(cat "$root/epg-made-on" 2>/dev/null)" = "$(date +%Y%m%d)" ] || make_epg
  exit 0
fi
# The demo's user administers the demo machine.
id -gn > "$root/admin-group"
mkdir -p "$root/drives/c" "$root/drives/d/VIDEO_TS" "$root/drives/e/DCIM/100DEMO" "$root/drives/e/DCIM/101CAMRA" \
  "$root/drives/g"

shared='C:\Users\Public\Documents\TarvoFen View'
settings='HKLM\Software\MORVANE\Tarvo Wendlemarch\Settings'
user_settings='HKCU\Software\MORVANE\TarvoFenView\Settings'
T=$'\t'
{
  for d in "C${T}drives/c${T}3${T}NTFS${T}Local Disk${T}0" "D${T}drives/d${T}5${T}UDF${T}DEMO_DVD${T}1" \
           "E${T}drives/e${T}2${T}FAT32${T}CARD${T}0" "G${T}drives/g${T}5${T}UDF${T}DVDRAM${T}0"; do
    IFS=$'\t' read -r letter path type fs label readonly <<< "$d"
    key="HKLM\\System\\Drives\\$letter"
    printf '%s\tPath\tsz\t%s\n%s\tType\tdword\t%s\n' "$key" "$path" "$key" "$type"
    printf '%s\tFileSystem\tsz\t%s\n%s\tLabel\tsz\t%s\n' "$key" "$fs" "$key" "$label"
    printf '%s\tMedia\tdword\t1\n%s\tSerial\tdword\t%d\n' "$key" "$key" "$((0x1000 + ${#letter}))"
    printf '%s\tReadOnly\tdword\t%s\n' "$key" "$readonly"
  done
  # The model: TV with two tuners (background recording), Fen screen, ring window, DVD recording.
  for v in m_TvSupport:1 m_FenSupport:1 m_FenTvSupport:1 m_FenTV:1 m_RingSupport:1 m_BKRecNoSupport:0 \
           m_DoubleDispNoSupport:0 m_DVDRAMSupport:1 m_VRSupport:1 m_VRFileSupport:1 m_FenNews:1 m_FenScrollSupport:1 m_LinkSupport:1; do
    printf '%s\t%s\tdword\t%s\n' "$settings" "${v%%:*}" "${v#*:}"
  done
  # The home screen's news row: five links the desktop's browser opens.
  n=1
  for v in "ニュース|https://www.example.jp/news" "天気|https://www.example.jp/weather" \
           "運行情報|https://www.example.jp/train" "検索|https://www.example.jp/search" \
           "スポーツ|https://www.example.jp/sports"; do
    printf '%s\tm_FenNewsName%d\tsz\t%s\n%s\tm_FenNewsLink%d\tsz\t%s\n' "$settings" "$n" "${v%%|*}" "$settings" "$n" "${v#*|}"
    n=$((n + 1))
  done
  # The user starts on the TV screen. The designs by time of day (the program
  # reads them per user): day from 06:00, night from 18:00, late night from midnight.
  for v in m_Mode:1 m_Res2UsedRes2:1 m_DesignChangeTime1:360 m_DesignChangeTime2:1080 m_DesignChangeTime3:1440; do
    printf '%s\t%s\tdword\t%s\n' "$user_settings" "${v%%:*}" "${v#*:}"
  done
  printf '%s\tm_Res2DLLName\tsz\tTarvoRes00.DLL\n' "$user_settings"
  # Background music on the home screen and in the slide show: the library's music folder.
  printf '%s\tm_FenMusicFolder\tsz\tミュージック\n%s\tm_LibMusicFolder\tsz\tミュージック\n' "$settings" "$settings"
  printf '%s\tm_NightResDLLName\tsz\tTarvoRes01.DLL\n' "$user_settings"
  printf '%s\tm_MidnightResDLLName\tsz\tTarvoRes02.DLL\n' "$user_settings"
  # The DVD writer is G: (drive number 6).
  printf 'HKLM\\System\\MTGTBIOS\tRecordDrive1\tdword\t6\n'
  printf '%s\tm_VCRRecFileDrv3\tdword\t6\n' "$settings"
  printf 'HKLM\\System\\MTGTBIOS\tResolutionSwitch\tdword\t1\n'
  printf 'HKLM\\Software\\MORVANE\\Vistrum\\Channel\tInstall Path\tsz\t%s\\Channel\\\n' "$shared"
  printf 'HKLM\\Software\\MORVANE\\Vistrum\\EPG\tEPG data\tsz\t%s\\EPG\\\n' "$shared"
} | "$bin/reg" import -

# The home screen's links (the user's "FenLinks.dat": CP932, CR LF).
links_dir="$root/drives/c/Users/$(id -un)/AppData/Local/TarvoFen View"
mkdir -p "$links_dir"
printf '#Category\r\nN: %s\r\n' "お気に入り" > "$links_dir/FenLinks.utf8"
for l in "https://www.example.jp/|地域の情報" "https://www.example.jp/recipe|今日のレシピ" "https://www.example.jp/map|地図"; do
  printf '#Item\r\nF: %s\r\nC: %s\r\nI: \r\nS: \r\n' "${l%%|*}" "${l#*|}" >> "$links_dir/FenLinks.utf8"
done
iconv -f UTF-8 -t CP932 "$links_dir/FenLinks.utf8" > "$links_dir/FenLinks.dat" && rm "$links_dir/FenLinks.utf8"
mkdir -p "$host_shared/Channel"
"$bin/Pellatune"
make_epg

# A few media files: camera pictures on the card, a short clip and a DVD folder.
if command -v convert >/dev/null; then
  convert -size 640x480 gradient:navy-orange "$root/drives/e/DCIM/100DEMO/DSC00001.JPG"
  convert -size 640x480 plasma:green-blue -seed 7 "$root/drives/e/DCIM/100DEMO/DSC00002.JPG" 2>/dev/null ||
    convert -size 640x480 xc:teal "$root/drives/e/DCIM/100DEMO/DSC00002.JPG"
  # A camera's folder the import takes ("LIB E:"), its names in the case the camera wrote.
  convert -size 640x480 gradient:skyblue-white "$root/drives/e/DCIM/101CAMRA/DSCF0001.JPG"
  convert -size 480x640 gradient:gold-firebrick "$root/drives/e/DCIM/101CAMRA/dscf0002.jpg"
fi
if command -v ffmpeg >/dev/null; then
  mkdir -p "$host_shared/Record"
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=720x480:rate=30000/1001 -f lavfi -i sine=frequency=440 \
    -t 5 -target ntsc-dvd "$host_shared/Record/demo.mpg"
  cp "$host_shared/Record/demo.mpg" "$root/drives/d/VIDEO_TS/VTS_01_1.VOB"
  ffmpeg -loglevel error -y -f lavfi -i sine=frequency=330 -t 5 "$host_shared/demo.mp3" 2>/dev/null || true
fi
# The media library: recordings with their side files, videos, pictures and music, filed as
# the program files them. m_APFullName (which the program writes at every start) names the
# program; a program in a host folder keeps its catalogues in the machine's "programdata".
printf '%s\tm_APFullName\tsz\t%s/TarvoFenView\n' "$user_settings" "$bin" | "$bin/reg" import -
if command -v ffmpeg >/dev/null && command -v convert >/dev/null; then
  lib_host="$root/drives/c/Users/Public"
  mkdir -p "$host_shared/Record" "$lib_host/Videos" "$lib_host/Pictures/旅行" "$lib_host/Pictures/家族" "$lib_host/Music"
  # Recorded yesterday evening: at whatever hour the demo runs, they lie in the past.
  day="$(date -d yesterday +%Y%m%d)"
  i=0
  for r in "testsrc2:ニュース７:1900:30" "smptehdbars:天気予報:1930:15" "mandelbrot:ドキュメンタリー 深海の世界:2100:60" \
           "yuvtestsrc:アニメ 第５話:1800:30"; do
    IFS=: read -r src title at minutes <<< "$r"
    i=$((i + 1))
    ffmpeg -loglevel error -y -f lavfi -i "$src=size=720x480:rate=30000/1001" -f lavfi -i sine=frequency=$((300 + 40 * i)) -t 3 \
      -target ntsc-dvd "$host_shared/Record/rec$i.mpg" 2>/dev/null
    "$bin/demo-library" recording "$shared\\Record\\rec$i.mpg" "$title" "$day$at" "$minutes" "DEMO$i"
  done
  ffmpeg -loglevel error -y -f lavfi -i "rgbtestsrc=size=640x480:rate=25" -t 3 -c:v mpeg2video "$lib_host/Videos/色見本.mpg"
  ffmpeg -loglevel error -y -f lavfi -i "cellauto=s=640x480:rule=110" -t 3 -c:v mjpeg -q:v 3 "$lib_host/Videos/セルオートマトン.avi"
  ffmpeg -loglevel error -y -f lavfi -i "testsrc=size=640x480:rate=25" -t 3 -c:v mpeg2video "$lib_host/Videos/テスト映像.mpg"
  for p in "海:skyblue-navy" "山:palegreen-darkgreen" "夕焼け:orange-purple" "雪:white-lightblue"; do
    convert -size 640x480 "gradient:${p#*:}" -fill white -stroke black -draw "circle 320,240 320,120" \
      "$lib_host/Pictures/旅行/${p%%:*}.jpg"
  done
  convert -size 480x640 plasma:fractal -seed 3 "$lib_host/Pictures/家族/誕生日.jpg" 2>/dev/null ||
    convert -size 480x640 xc:pink "$lib_host/Pictures/家族/誕生日.jpg"
  convert -size 640x480 pattern:checkerboard -scale 400% -crop 640x480+0+0 "$lib_host/Pictures/家族/公園.jpg"
  # The slide show's category (the library's default name), landscape and portrait.
  mkdir -p "$lib_host/Pictures/スライドショー"
  convert -size 800x600 gradient:gold-darkred -fill white -draw "rectangle 300,200 500,400" \
    "$lib_host/Pictures/スライドショー/花.jpg"
  convert -size 480x640 gradient:lightcyan-teal -fill white -draw "circle 240,320 240,200" \
    "$lib_host/Pictures/スライドショー/噴水.jpg"
  convert -size 640x360 gradient:lavender-indigo "$lib_host/Pictures/スライドショー/夜空.jpg"
  if command -v sox >/dev/null; then
    sox -n -r 44100 -c 2 "$lib_host/Music/朝の歌.wav" synth 4 sine 440 sine 554 2>/dev/null
    sox -n -r 44100 -c 2 "$lib_host/Music/夜の曲.wav" synth 4 triangle 330 triangle 392 2>/dev/null
    sox -n -r 44100 -c 2 "$lib_host/Music/波の音.wav" synth 4 brownnoise 2>/dev/null
  fi
  "$bin/demo-library" folder 2 'C:\Users\Public\Videos' ビデオ '*.mpg' '*.mpeg' '*.avi'
  "$bin/demo-library" folder 3 'C:\Users\Public\Pictures\旅行' 旅行 '*.jpeg' '*.jpg'
  "$bin/demo-library" folder 3 'C:\Users\Public\Pictures\家族' 家族 '*.jpeg' '*.jpg'
  "$bin/demo-library" folder 3 'C:\Users\Public\Pictures\スライドショー' スライドショー '*.jpeg' '*.jpg'
  "$bin/demo-library" folder 4 'C:\Users\Public\Music' ミュージック '*.wav' '*.wma' '*.mp3'
  # Links in two categories, some with a picture.
  "$bin/demo-library" link ニュース 天気 'https://weather.example/' 'C:\Users\Public\Pictures\旅行\海.jpg'
  "$bin/demo-library" link ニュース 交通 'https://traffic.example/' 'C:\Users\Public\Pictures\旅行\山.jpg'
  "$bin/demo-library" link 趣味 写真の撮り方 'https://photo.example/' 'C:\Users\Public\Pictures\家族\公園.jpg'
  "$bin/demo-library" link 趣味 料理 'https://cooking.example/'
fi
# A DVD-Video disc in D: (a menu with two buttons, two titles with chapters, Japanese and
# English sound, a Japanese sub-picture stream).
if command -v ffmpeg >/dev/null && command -v dvdauthor >/dev/null; then
  "$bin/make-dvd-disc" "$root/drives/d"
fi
# The EPG data service for the loader: epgserve's tree, served by demo-loader's nginx on
# 127.0.0.1 (made above). The demo service takes no credential; the loader sends the demo's
# mail address.
{
  printf 'HKLM\\SOFTWARE\\MORVANE\\MTEPGVBI\tServiceHost\tsz\t127.0.0.1:8931\n'
  printf 'HKLM\\SOFTWARE\\MORVANE\\MTEPGVBI\tMailAddress\tsz\tdemo@example.jp\n'
  printf 'HKLM\\SOFTWARE\\MORVANE\\MTEPGVBI\tbBestDownLoad\tdword\t1\n'
  printf 'HKLM\\SYSTEM\\CurrentControlSet\\Services\\MTEPGRD\n'
} | "$bin/reg" import -
echo "make-demo-machine: demo machine in $root"
