#pragma once
// The two scenes of the game, built from assets/data: "Boot" shows the logo while "Game"
// loads; "Game" is the crossing with its controllers, zones and pooled templates.
namespace jk {

class Scene;

void RegisterGameScenes();
void BuildGameScene(Scene& scene);
void BuildBootScene(Scene& scene);

}  // namespace jk
