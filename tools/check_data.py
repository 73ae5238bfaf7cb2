#!/usr/bin/python3
"""Cross-checks the data files against each other and against the game's enums:
the things a JSON parser alone cannot see and that would break a round."""
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
VEHICLE_TYPES = ["Car_Red", "Car_Blue", "Car_Green", "Car_Yellow", "Car_Purple", "Truck_Red", "Truck_Blue", "Truck_Green", "Car_Police"]
POOL_TYPES = ["Text", "Coin", "Car", "Truck", "Police", "Civilian", "CarCoin"]
errors = []


def load(name):
    with open(os.path.join(ROOT, "data", name)) as f:
        return json.load(f)


def err(file, member, what):
    errors.append(f"{file}: {member}: {what}")


veh = load("vehicle_asset.json")["VehicleDictionary"]
for k, v in veh.items():
    if k not in VEHICLE_TYPES:
        err("vehicle_asset.json", f"VehicleDictionary.{k}", "not a VehicleType")
    if v.get("VehicleType") not in POOL_TYPES:
        err("vehicle_asset.json", f"VehicleDictionary.{k}.VehicleType", "not a PoolType")
    if not isinstance(v.get("BaseSpeed"), (int, float)) or v["BaseSpeed"] <= 0:
        err("vehicle_asset.json", f"VehicleDictionary.{k}.BaseSpeed", "must be a positive number")
for k in VEHICLE_TYPES[:5]:
    if veh.get(k, {}).get("VehicleType") != "Car":
        err("vehicle_asset.json", f"VehicleDictionary.{k}.VehicleType", "the spawner takes every car from the Car pool")
# a coin rides at 6 units/s; cars must be faster to ever catch one in their lane
for k in VEHICLE_TYPES[:5]:
    if veh.get(k, {}).get("BaseSpeed", 0) * 6 <= 6:
        err("vehicle_asset.json", f"VehicleDictionary.{k}.BaseSpeed", "cars must outrun coins (BaseSpeed > 1)")

game = load("scene_game.json")
mc = game["MissionController"]
missions = load("mission_asset.json")["MissionDictionary"]
last = int(mc["_lastMissionType"].removeprefix("Mission"))
for i in range(1, last + 2):  # the entry after the last playable one must exist too
    m = missions.get(f"Mission{i}")
    if m is None:
        err("mission_asset.json", f"MissionDictionary.Mission{i}", "missing: the chain must have no gaps up to the entry after the last mission")
    elif not isinstance(m.get("MaxCounter"), int) or m["MaxCounter"] <= 0:
        err("mission_asset.json", f"MissionDictionary.Mission{i}.MaxCounter", "must be a positive integer")
for k in mc["_scoreMissionTypeGroupList"] + mc["_resetMissionGroupOnGameplayList"]:
    if k not in missions:
        err("scene_game.json", "MissionController", f"{k} is listed but not in the mission table")
# score missions move in steps of 5, so a target off the grid would need an extra car
for k in mc["_scoreMissionTypeGroupList"]:
    if missions.get(k, {}).get("MaxCounter", 5) % 5:
        err("mission_asset.json", f"MissionDictionary.{k}.MaxCounter", "score targets should be multiples of 5")
if last < 20:
    err("scene_game.json", "MissionController._lastMissionType", "fewer than 20 playable missions")

shop = load("shop_item_asset.json")["ShopItemDictionary"]
lastShop = int(game["UIShop"]["_lastShopItemType"].removeprefix("ShopItem"))
for i in range(1, lastShop + 1):
    s = shop.get(f"ShopItem{i}")
    if s is None:
        err("shop_item_asset.json", f"ShopItemDictionary.ShopItem{i}", "missing")
        continue
    for c in ("Color1", "Color2"):
        v = s.get(c, "")
        if v.startswith("#") or len(v) not in (3, 4, 6, 8) or any(ch not in "0123456789abcdefABCDEF" for ch in v):
            err("shop_item_asset.json", f"ShopItemDictionary.ShopItem{i}.{c}", "hex digits without a leading #")
if shop.get("ShopItem1", {}).get("Price") != 0:
    err("shop_item_asset.json", "ShopItemDictionary.ShopItem1.Price", "a new save owns the first skin; it should be free")

audio = load("audio_asset.json")
music = audio["BackgroundMusicDictionary"]
for i in range(len(music)):
    if f"BackgroundMusic{i+1}" not in music:
        err("audio_asset.json", "BackgroundMusicDictionary", f"keys must run 0..count-1 without gaps (BackgroundMusic{i+1} missing)")
for k in ("ButtonClick", "MissionComplete", "MissionClaim"):
    if k not in audio["SoundEffectDictionary"]:
        err("audio_asset.json", f"SoundEffectDictionary.{k}", "missing")

for e in errors:
    print(e)
print(f"data: {len(errors)} problem(s)")
sys.exit(1 if errors else 0)
