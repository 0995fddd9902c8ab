#!/bin/sh
# Runs a test as an unprivileged user when started as root (as ./test and CI do), so what it
# writes is written without root's rights; as anyone else, as that user.
if [ "$(id -u)" != 0 ]; then
    exec "$@"
fi
home=$(mktemp -d) || exit 1
chmod 777 "$home"
HOME="$home" XDG_RUNTIME_DIR="$home" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
status=$?
rm -rf "$home"
exit $status
