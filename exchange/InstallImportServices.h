#pragma once
// Gives the core's file import its readers: VTD and VTS files through
// TVantreloImporter, ZIP archives through ZipExtract. Called once at start
// (and by tests) before the first import.

void InstallImportServices();
