#pragma once
// The files a statistics export writes: the report (PDF) and a CSV table
// per pilot, month, member's model and site. An export writes them all,
// or the one a batch run names.

enum class TStatisticsFile { Bericht, Piloten, Monate, Modelle, Gelaende };
