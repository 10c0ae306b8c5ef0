# Sourced by scripts/test-web and bench/web-fps: serve_page FOLDER serves it on a free port of
# 127.0.0.1 in the background (web/serve.mjs), sets `url` to its address and prints the download
# size; the server stops when the calling script exits.
serve_page() {
  local log
  log=$(mktemp)
  node web/serve.mjs "$1" --port 0 >"$log" 2>&1 &
  local server=$!
  # shellcheck disable=SC2064  # the server and the log are named now
  trap "kill $server 2>/dev/null || true; rm -f '$log'" EXIT
  url=""
  for _ in $(seq 100); do
    url=$(grep -o 'http://127\.0\.0\.1:[0-9]*/' "$log" || true)
    [ -n "$url" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$log" >&2; return 1; }
    sleep 0.1
  done
  [ -n "$url" ] || { echo "the server did not start" >&2; cat "$log" >&2; return 1; }
  grep 'gzipped' "$log"
}
