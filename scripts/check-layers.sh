#!/bin/sh
# Fails when a folder includes a header of a layer above it, or when
# anything below ui/ includes a widget header. Every project include names
# its folder ("core/VantreloObjects.h"), so the folder decides the layer.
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
exit $status
