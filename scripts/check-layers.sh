#!/usr/bin/env bash
# Includes point down the layers, never up or across: prints every include of a game folder (or of the
# engine) that reaches a folder above it, and fails when there is one. The build alone cannot catch
# these: every target sees src/, and a header-only edge leaves no symbol behind.
# Usage: scripts/check-layers.sh SRC_DIR LAYER... (game folders from the bottom up)
set -uo pipefail
src="$1"; shift
declare -A rank
i=0
for layer in "$@"; do rank[$layer]=$i; i=$((i + 1)); done
bad=0
while IFS= read -r hit; do
    file="${hit%%:*}"; rest="${hit#*:}"; line="${rest%%:*}"; text="${rest#*:}"
    rel="${file#"$src"/}"
    target="${text#*\"}"; target="${target%%\"*}"
    case "$rel" in
    engine/*)
        case "$target" in game/* | app/*)
            echo "$rel:$line: the engine includes $target"; bad=1 ;;
        esac ;;
    game/*)
        from="${rel#game/}"; from="${from%%/*}"
        case "$target" in game/*/*) ;; app/*) echo "$rel:$line: the game includes $target"; bad=1; continue ;; *) continue ;; esac
        to="${target#game/}"; to="${to%%/*}"
        [ "$from" = "$to" ] && continue
        if [ -z "${rank[$from]+x}" ]; then echo "$rel: folder game/$from is not in the layer order"; bad=1; continue; fi
        if [ -z "${rank[$to]+x}" ]; then echo "$rel:$line: includes $target, a folder not in the layer order"; bad=1; continue; fi
        if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
            echo "$rel:$line: game/$from includes $target, a layer above it"; bad=1
        fi ;;
    esac
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(game|app)/' "$src/engine" "$src/game" --include='*.h' --include='*.cpp' --include='*.hpp' | sort)
if [ "$bad" -ne 0 ]; then
    echo "layers (bottom up): $*"
    exit 1
fi
echo "layers hold: $*"
