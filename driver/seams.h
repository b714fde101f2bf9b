#pragma once
// Seam: stand-ins for subsystems that have not landed yet.  Each one is
// removed from here when its real module arrives.

extern int yylineno;  // Seam: the scanner's current line.
