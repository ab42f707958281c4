#pragma once

// Registers the client's built-in pictures (the ":/art/..." resources) with
// Qt's resource system. Safe to call any number of times; ArtLibrary calls it
// before its first look-up.
void vardeloInitArt();
