// The raw floor of a batch run: "folder yyyy-mm-dd" reads what the CSV
// export of that day reads and writes its lines, with SQLite alone.
#include "bench/floor/FloorSql.h"

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    const std::string folder = argv[1];
    return floorsql::StartAndRead(folder, argv[2], "order by Aufstiegsort, Start, PilotenName", folder + "/floor.csv") <
           0;
}
