# Copies of examples/SITE.DAT for the measuring scripts, sourced by them:
#
#   make_project_copies WORK COUNT   WORK/projects/P0001 ... each holding
#                                    SITE.DAT and the files it reads
#   remove_products WORK             removes what the runs wrote there
make_project_copies() {
  local work=$1 count=$2 here i
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  for i in $(seq -w 1 "$count"); do
    mkdir -p "$work/projects/P$i"
    cp "$here"/examples/{SITE.DAT,TEST.IDF,BASIN.STO,BASIN.DIS} "$work/projects/P$i/"
  done
}
remove_products() {
  find "$1/projects" -type f ! -name SITE.DAT ! -name TEST.IDF ! -name BASIN.STO ! -name BASIN.DIS -delete
}
