#!/usr/bin/env python3
"""Writes the scenes of the older screen generation: ClassicLevel1..20 (one per level template
Level1..Level20) and ClassicLevelSelect. Run it again whenever level templates are added: a
scene whose template does not exist yet is still written, but fails to load until it does."""
import json
import os

from classic import LEVELS, classic_level_scene, classic_level_select
from kit import DATA, write_json


def kit_path(node, path=""):
    """Where a template tree keeps its LevelKit instance, relative to the template's root;
    None when it has none."""
    if node.get("template") == "LevelKit":
        return path
    for child in node.get("children", []):
        name = child.get("name", child.get("template", ""))
        found = kit_path(child, name if not path else path + "/" + name)
        if found is not None:
            return found
    return None


missing = []
for n in range(1, LEVELS + 1):
    template = os.path.join(DATA, "templates", "Level%d.json" % n)
    path = None
    if os.path.exists(template):
        with open(template) as f:
            path = kit_path(json.load(f))
    else:
        missing.append(n)
    write_json("scenes/ClassicLevel%d.json" % n, classic_level_scene(n, path))
write_json("scenes/ClassicLevelSelect.json", classic_level_select())
print("wrote ClassicLevel1..%d and ClassicLevelSelect" % LEVELS)
if missing:
    print("no template yet for levels:", ", ".join(map(str, missing)))
