// The "Boot" scene: the objects that outlive it (tables, ads) and the splash screen.
#pragma once

class Scene;

void BuildBootScene(Scene& scene);
