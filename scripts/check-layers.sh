#!/bin/sh
# Fails when a folder includes a header of a layer above it, when anything
# below ui/ includes a widget header, or when a room of ui/ reaches into
# another. Every project include names its folder ("core/VantreloObjects.h"),
# so the folder decides the layer and the room.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
status=0
# folder: the project folders its files may include
check() {
  folder=$1
  allowed=$2
  bad=$(grep -rnE '^\s*#\s*include\s+"[^"]+/' "$folder" --include='*.cpp' --include='*.h' |
    grep -vE "#\s*include\s+\"($allowed)/" || true)
  if [ -n "$bad" ]; then
    echo "$folder/ includes what its layer may not:" >&2
    echo "$bad" >&2
    status=1
  fi
}
check lang 'lang'
check core 'lang|core'
check exchange 'lang|core|exchange'
check ui 'lang|core|exchange|ui'
check app 'lang|core|exchange|ui|app'
# A project include without its folder would hide which layer it reaches.
bare=$(grep -rnE '^\s*#\s*include\s+"[^/"]+"' app core exchange lang ui tests bench fuzz \
  --include='*.cpp' --include='*.h' || true)
if [ -n "$bare" ]; then
  echo "includes that do not name their folder:" >&2
  echo "$bare" >&2
  status=1
fi
widgets=$(grep -rnE '^\s*#\s*include\s+<(QtWidgets/|Q(Widget|Dialog|MainWindow|Label|PushButton|LineEdit|Application|MessageBox|Layout|BoxLayout|GridLayout|ComboBox|ListWidget|ScrollArea|StackedWidget|ToolBar|ToolButton)\b)' \
  lang core exchange --include='*.cpp' --include='*.h' || true)
if [ -n "$widgets" ]; then
  echo "widget headers below ui/:" >&2
  echo "$widgets" >&2
  status=1
fi
# The rooms of ui/ (docs/architecture.md). A page's room (and the wizard's)
# reaches its own files, the shared controls of ui/widgets/ and the host's
# front: the headers of ui/window/ that say what a page is and what its host
# hands it. ui/widgets/ reaches only itself. ui/window/ composes and may
# reach every room.
front='ui/window/(Page|PageHost|Selection|FilterRec|JobControl|DropInputQuestion|AlreadyOpen|CheckInQuestion)\.h'
for room in ui/*/; do
  room=${room%/}
  case $room in
    ui/window | ui/resources) continue ;;
    ui/widgets) allowed='ui/widgets/' ;;
    *) allowed="$room/|ui/widgets/|$front" ;;
  esac
  bad=$(grep -rnE '^\s*#\s*include\s+"ui/' "$room" --include='*.cpp' --include='*.h' |
    grep -vE "#\s*include\s+\"($allowed)" || true)
  if [ -n "$bad" ]; then
    echo "$room/ reaches into another room of ui/:" >&2
    echo "$bad" >&2
    status=1
  fi
done
# The window's class is known to its own files and the program entry only.
window=$(grep -rlE '^\s*#\s*include\s+"ui/window/VantreloMain\.h"' ui app --include='*.cpp' --include='*.h' |
  grep -vE '^(ui/window/|app/)' || true)
if [ -n "$window" ]; then
  echo "files that include the window's class outside ui/window/ and app/:" >&2
  echo "$window" >&2
  status=1
fi
exit $status
