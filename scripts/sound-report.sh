#!/usr/bin/env bash
# Prints the pack's sound figures (from its manifest audio/sounds.txt) beside an independent
# measurement by ffmpeg's ebur128 filter (integrated loudness, true peak), when ffmpeg is there.
#   scripts/sound-report.sh [ASSET_DIR]   (default: build/assets)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
assets="${1:-$root/build/assets}"
manifest="$assets/audio/sounds.txt"
[ -f "$manifest" ] || { echo "sound-report: no $manifest (build the pack first)" >&2; exit 1; }
have_ffmpeg=0
command -v ffmpeg >/dev/null 2>&1 && have_ffmpeg=1
echo "| sound | length ms | peak dBFS | loudness LUFS | target LUFS | bytes | ffmpeg I LUFS | ffmpeg true peak dBTP |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
grep -v '^#' "$manifest" | while IFS=$'\t' read -r path len peak lufs target bytes; do
  fi_="-" ftp="-"
  if [ "$have_ffmpeg" = 1 ]; then
    # A sound shorter than one 400 ms block is measured as if silence followed it, as the tool does.
    out="$(ffmpeg -nostdin -hide_banner -nostats -i "$assets/$path" -af apad=whole_dur=0.4,ebur128=peak=true -f null - 2>&1 || true)"
    fi_="$(echo "$out" | awk '/^ *I:/ {v=$2} END {print v}')"
    ftp="$(echo "$out" | awk '/Peak:/ {v=$2} END {print v}')"
  fi
  echo "| ${path#audio/} | $len | $peak | $lufs | $target | $bytes | ${fi_:--} | ${ftp:--} |"
done
total=$(du -sb "$assets" | cut -f1)
sounds=$(du -cb "$assets"/audio/*.mp3 | tail -1 | cut -f1)
echo
echo "pack: $total bytes in $(find "$assets" -type f | wc -l) files; sounds: $sounds bytes"
