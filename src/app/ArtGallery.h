#pragma once
namespace jk {
// "--scene art": every picture under assets/art on one grid, each with its file name, so the
// whole look of the game can be checked at a glance (and on screenshots).
void RegisterArtGalleryScene();
}  // namespace jk
