# Debian source packages through a private apt folder with deb-src entries,
# leaving the system's own lists alone. Sourced by build.sh.

debsrc_setup() {  # APT_DIR; fetches the source lists once
  DEBSRC_APT=$1
  DEBSRC_OPTS=(-o "Dir::Etc::SourceList=$DEBSRC_APT/sources.list" -o "Dir::Etc::SourceParts=$DEBSRC_APT/none"
               -o "Dir::State::Lists=$DEBSRC_APT/lists" -o "Dir::Cache=$DEBSRC_APT/cache"
               -o "Dir::State::Status=$DEBSRC_APT/status" -o "Debug::NoLocking=1" -qq)
  # Lists a month old may name versions the mirror no longer has: fetch anew.
  if [ -f "$DEBSRC_APT/lists/.fetched" ] && [ -z "$(find "$DEBSRC_APT/lists/.fetched" -mtime +30)" ]; then
    return 0
  fi
  mkdir -p "$DEBSRC_APT/none" "$DEBSRC_APT/lists/partial" "$DEBSRC_APT/cache/archives/partial"
  : >"$DEBSRC_APT/status"
  local key=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$DEBSRC_APT/sources.list" <<LIST
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$key] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$key] http://deb.debian.org/debian-security bookworm-security main
LIST
  apt-get "${DEBSRC_OPTS[@]}" update >&2
  touch "$DEBSRC_APT/lists/.fetched"
}

debsrc_version() {  # PKG; the newest version the lists name
  local best="" v
  for v in $(apt-cache "${DEBSRC_OPTS[@]}" showsrc "$1" | sed -n 's/^Version: //p'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [ -n "$best" ] || { echo "no Debian source package $1" >&2; return 1; }
  echo "$best"
}

# PKG VERSION DEST; unpacks into DEST/PKG-UPSTREAM and prints that folder.
# apt checks every file it fetches against the signed lists. Where a suite
# lacks the .dsc (seen on the security suite) but has the orig tarball, that
# tarball is unpacked alone.
debsrc_unpack() {
  local pkg=$1 version=$2 dest=$3 upstream dsc orig dir
  upstream=${version#*:}
  upstream=${upstream%-*}
  dir="$dest/$pkg-$upstream"
  mkdir -p "$dest"
  (cd "$dest" && apt-get "${DEBSRC_OPTS[@]}" source --download-only "$pkg=$version" >&2) ||
    echo "apt-get source $pkg=$version fetched only part; using what came" >&2
  rm -rf "$dir"
  dsc="$dest/${pkg}_${version#*:}.dsc"
  if [ -f "$dsc" ] && dpkg-source --no-check -x "$dsc" "$dir" >&2; then
    echo "$dir"
    return 0
  fi
  orig=$(ls "$dest/${pkg}_${upstream}".orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)
  [ -n "$orig" ] || { echo "no source tarball of $pkg $version could be fetched" >&2; return 1; }
  echo "no .dsc for $pkg $version; unpacking $(basename "$orig")" >&2
  mkdir -p "$dir"
  tar -xf "$orig" -C "$dir" --strip-components=1
  echo "$dir"
}
