# Chromium for the scripts that preview in a real browser; sourced after common.sh, once
# $work is made. The program finds it along PATH as a wrapper, named like the browser
# it wraps so that the running Chromium is taken for it, which adds what running it here
# needs and records what it was asked for in $work/browser.args.
#   need_chromium NAME   installs Chromium where it is missing, or ends the script as
#                        skipped (77) when it cannot
#   wrap_chromium        the wrapper in $work/bin, first on PATH
#   browser_main         the main process of the Chromium on the wrapper's profile
#   stop_browser         ends that Chromium, by its id ($browser)

need_chromium() {
  if [ ! -x /usr/bin/chromium ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo -n"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      chromium >/dev/null 2>&1
  fi
  if [ ! -x /usr/bin/chromium ]; then
    echo "$1: skipped: Chromium is not installed and could not be installed"
    exit 77
  fi
}

browser=
wrap_chromium() {
  mkdir -p "$work/bin" "$work/profile"
  # Chromium refuses to run as root with its sandbox; users never run it as root.
  if [ "$(id -u)" -eq 0 ]; then nosandbox=--no-sandbox; else nosandbox=; fi
  cat >"$work/bin/chromium" <<WRAPPER
#!/bin/sh
printf '%s\n' "\$@" >>"$work/browser.args"
exec /usr/bin/chromium $nosandbox --user-data-dir="$work/profile" --no-first-run \
  --no-default-browser-check --disable-gpu --password-store=basic \
  --disable-background-networking --disable-component-update --disable-sync "\$@"
WRAPPER
  chmod +x "$work/bin/chromium"
  PATH="$work/bin:$PATH"
  export PATH
}
browser_main() {
  pgrep -f -- "--user-data-dir=$work/profile" | while read -r p; do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q -- '--type=' || echo "$p"
  done
}
stop_browser() {
  [ -n "$browser" ] && kill "$browser" 2>/dev/null
  browser=
}
# dump_dom URL: the page as a second, headless Chromium of its own profile parses it.
dump_dom() {
  /usr/bin/chromium $nosandbox --headless --disable-gpu --user-data-dir="$work/dump-profile" \
    --no-first-run --dump-dom "$1" 2>>"$work/dump.log"
}
