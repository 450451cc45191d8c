#!/usr/bin/env python3
"""Writes the reward screens' templates: the two finish screens (assets/Templates/UI/Screens/
finish*.yaml) from one layout, since the tutorial's screen is the same screen with another class,
and the chest room (assets/Templates/UI/Popups/chests.yaml). Run from the repository root; needs
PyYAML (python3-yaml)."""
import copy
import yaml

W = [1, 1, 1, 1]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), scale=None, rot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if scale is not None:
        r["scale"] = list(scale)
    if rot is not None:
        r["rotation"] = list(rot)
    return r


FULL = {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def obj(name, rt, comps=(), children=(), active=True):
    o = {"name": name, "layer": "UI"}
    if not active:
        o["active"] = False
    o["rectTransform"] = rt
    o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def node():
    return {"Kestro.Entities.Node": {}}


def image(color, sprite=None, border=None, **extra):
    out = [{"Engine.UI.Image": dict({"color": color, "raycastTarget": False}, **extra)}]
    if sprite:
        s = {"sprite": sprite}
        if border:
            s["border"] = border
        out.append({"Kestro.Application.Entities.UISprite": s})
    return out


def text(t, size, color=W, **extra):
    return {"Engine.UI.Text": dict({"text": t, "fontSize": size, "bold": True, "alignment": "MiddleCenter",
                                    "horizontalOverflow": "Overflow", "color": color, "raycastTarget": False}, **extra)}


def button(name, path, pos, size, face, edge, label, click, label_size=76, extra_callbacks=None, active=True, more=()):
    cb = {"targetGraphic": {"ref": path + "/face"}, "normalColor": face, "pressedColor": [c * 0.85 for c in face[:3]] + [1],
          "isDependentContent": True, "contentOffset": [0, -10, 0],
          "pointerClick": [{"target": {"ref": "."}, "method": click}]}
    if extra_callbacks:
        cb.update(extra_callbacks)
    return obj(name, rect(pos, size), [{"Kestro.Application.Entities.ExtendedButton": cb}] +
               image(edge, "Button", [44, 44, 44, 44], raycastTarget=True) + list(more),
               [obj("face", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 8], "sizeDelta": [0, -16]},
                    image(face, "Button", [44, 44, 44, 44])),
                obj("label", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 10], "sizeDelta": [0, 0]},
                    [{"Kestro.Entities.Text": {}}, text(label, label_size)])], active=active)


def confetti(name, burst, count, spread, duration, pos, colors):
    pieces = []
    for i in range(count):
        c = colors[i % len(colors)]
        w, h = ([22, 22] if burst else [20 + (i % 3) * 6, 34 + (i % 4) * 4])
        sprite = "circle" if (burst or i % 4 == 0) else None
        comps = [node()] + image(c + [0], "Sparkle" if burst else sprite)
        pieces.append(obj("piece %d" % i, rect((0, 0), (w, h)), comps))
    return obj(name, rect(pos, (10, 10), (0.5, 1) if not burst else (0.5, 0.5)),
               [{"Kestro.Application.Entities.Confetti": {"burst": burst, "spread": spread, "duration": duration}}], pieces)


def prefixed(tree, prefix):
    """The keys bar template, placed at `prefix` inside this one: its references are rewritten."""
    t = copy.deepcopy(tree)

    def walk(v):
        if isinstance(v, dict):
            if set(v) == {"ref"}:
                v["ref"] = prefix + v["ref"]
                return
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(t)
    return t


def layout(cls):
    keys_bar = yaml.safe_load(open("assets/Templates/UI/Widgets/keys.progress.bar.yaml"))
    keys_bar = prefixed(keys_bar, "keys/bar/")
    keys_bar["name"] = "bar"
    keys_bar["rectTransform"] = rect((0, 0), (460, 140), scale=(0.8, 0.8, 1))
    gold = [1, 0.8, 0.22, 1]
    gold_dark = [0.86, 0.56, 0.1, 1]
    rays = [obj("ray %d" % i, rect((0, 0), (60, 620), rot=(0, 0, i * 30)), image([1, 0.86, 0.36, 0.55], "rounded-rect"))
            for i in range(6)]
    cup = obj("cup", rect((-235, 10), (170, 200)), [node()], [
        obj("handle L", rect((-62, 40), (70, 70)), image(gold_dark, "ring")),
        obj("handle R", rect((62, 40), (70, 70)), image(gold_dark, "ring")),
        obj("bowl", rect((0, 30), (140, 140)), image(gold, "circle")),
        obj("rim", rect((0, 88), (150, 30)), image([1, 0.9, 0.45, 1], "rounded-rect")),
        obj("stem", rect((0, -50), (34, 60)), image(gold_dark, "white-square")),
        obj("base", rect((0, -88), (110, 28)), image(gold, "rounded-rect")),
        obj("star", rect((0, 34), (54, 54)), image([1, 1, 1, 0.9], "Sparkle")),
    ])
    chest = obj("chest", rect((0, -20), (300, 230)), [node()], [
        obj("body", rect((0, -30), (300, 170)), image([0.62, 0.34, 0.16, 1], "rounded-rect")),
        obj("band", rect((0, -30), (300, 34)), image(gold_dark, "white-square")),
        # The lid turns on its hinge at the back edge (its pivot).
        obj("lid", {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0], "anchoredPosition": [0, 50],
                    "sizeDelta": [300, 90]}, [node()], [
            obj("shape", FULL, image([0.74, 0.42, 0.2, 1], "rounded-rect")),
            obj("trim", rect((0, 0), (300, 22), (0.5, 0)), image(gold, "white-square")),
        ]),
        obj("lock", rect((0, 18), (64, 74)), image(gold, "rounded-rect")),
        obj("keyhole", rect((0, 14), (18, 30)), image([0.3, 0.16, 0.06, 1], "rounded-rect")),
    ], active=False)
    lucky = obj("luckybox", rect((0, 0), (700, 620)), [{"Kestro.Application.Entities.LuckyBox": {
        "luckyBoxHint": {"ref": "lucky/luckybox/hint"},
        "luckyBoxHintText": {"ref": "lucky/luckybox/hint/label"},
        "chest": {"ref": "lucky/luckybox/chest"},
        "chestCap": {"ref": "lucky/luckybox/chest/lid"},
        "character": {"ref": "lucky/luckybox/character"},
        "skinParent": {"ref": "lucky/luckybox/skin"},
        "skinOutline": {"ref": "lucky/luckybox/skin/outline"},
        "skinBackground": {"ref": "lucky/luckybox/skin/back"},
        "skinFill": {"ref": "lucky/luckybox/skin/fill"},
        "coinRewardParent": {"ref": "lucky/luckybox/coins"},
        "coinImage": {"ref": "lucky/luckybox/coins/coin"},
        "coinRewardText": {"ref": "lucky/luckybox/coins/amount"},
        "percentsText": {"ref": "lucky/luckybox/skin/percents"},
        "rawImage": {"ref": "lucky/luckybox/skin/picture/Engine.UI.RawImage"},
        "characterImage": {"ref": "lucky/luckybox/character/picture/Engine.UI.RawImage"}}}], [
        obj("skin", rect((0, 20), (440, 440)), [node()], [
            obj("back", rect((0, 0), (400, 400)), [node()] + image([0.16, 0.2, 0.36, 0.9], "circle")),
            obj("outline", rect((0, 0), (450, 450)), [node()] + image([1, 1, 1, 0.35], "ring")),
            obj("fill", rect((0, 0), (450, 450)), [node()] + image([0.36, 0.95, 0.5, 1], "ring", type="Filled",
                                                                   fillMethod="Radial360", fillOrigin=2, fillAmount=0)),
            obj("picture", rect((0, 10), (400, 400)), [{"Engine.UI.RawImage": {"color": W, "raycastTarget": False}}]),
            obj("percents", rect((0, -250), (300, 110)), [{"Kestro.Entities.Text": {"parameter": "{0}%"}},
                                                          text("0%", 84)]),
        ]),
        chest,
        obj("character", rect((0, 40), (560, 560)), [node()], [
            obj("picture", FULL, [{"Engine.UI.RawImage": {"color": W, "raycastTarget": False}}])], active=False),
        obj("coins", rect((0, 0), (300, 160)), [node()], [
            obj("coin", rect((-110, 0), (120, 120)), [node()] + image(gold, "Coin")),
            obj("amount", rect((60, 0), (200, 120)), [{"Kestro.Entities.Text": {"parameter": "+{0}"}},
                                                      text("+150", 90, gold)]),
        ], active=False),
        obj("hint", rect((0, 250), (394, 100)), [node()] + image([0.12, 0.16, 0.3, 0.92], "Button", [44, 44, 44, 44]), [
            obj("label", FULL, [{"Kestro.Entities.Text": {}}, text("LUCKY BOX!", 60, gold)])], active=False),
    ])
    root = {"name": "finish.tutorial" if cls == "FinishTutorial" else "finish", "layer": "UI", "rectTransform": FULL,
            "components": [
                {"Kestro.Application.Screens." + cls: {
                    "orderInParent": 40, "showingAnimationTime": 0.3, "hidingAnimationTime": 0.2,
                    "background": {"ref": "background"},
                    "nextButton": {"ref": "next"},
                    "openLuckyBoxButton": {"ref": "open"},
                    "noThanksLuckyBoxButton": {"ref": "nothanks"},
                    "claimButton": {"ref": "claim"},
                    "openButtonText": {"ref": "open/label"},
                    "luckyBoxContainer": {"ref": "lucky"},
                    "keysProgressBar": {"ref": "keys/bar"},
                    "keysBackground": {"ref": "keys"},
                    "glowTransparent": {"ref": "glow"},
                    "placeParent": {"ref": "place"},
                    "placeText": {"ref": "place/text"},
                    "placeCup": {"ref": "place/cup"},
                    "tipLine": {"ref": "tip"},
                    "tipText": {"ref": "tip/text"},
                    "winParticles": {"ref": "place/burst"},
                    "confettiParticles": {"ref": "confetti"},
                    "luckyBox": {"ref": "lucky/luckybox"},
                    "rays": {"ref": "rays"},
                    "keysBackgroundStartColor": [1, 0.84, 0.3, 0.95],
                    "keysBackgroundFinishColor": [0.1, 0.14, 0.28, 0.75],
                    "glowColorWin": [1, 0.86, 0.3, 1],
                    "glowColorLose": [0.55, 0.75, 1, 1],
                    "placeTextColorWin": [1, 0.84, 0.22, 1],
                    "placeTextColorLose": [1, 1, 1, 1],
                    "tipTexts": ["YOU WON!", "SO CLOSE!", "VAULT EARLIER!"] if cls == "Finish"
                    else ["WELL DONE!", "WELL DONE!", "WELL DONE!"]}},
                {"Engine.UI.CanvasGroup": {}}],
            "children": [
                obj("background", FULL, [node()] + image([0.03, 0.05, 0.14, 1])),
                obj("glow", rect((0, 484), (1000, 1000)), [node()] + image([1, 0.86, 0.3, 0], "soft-circle")),
                obj("keys", rect((0, -250), (420, 130), (0.5, 1)), [node()] +
                    image([0.1, 0.14, 0.28, 0.75], "Button", [44, 44, 44, 44]), [keys_bar]),
                obj("place", rect((0, 222), (700, 300)), [node()], [
                    cup,
                    obj("text", rect((78, 0), (420, 280)), [{"Kestro.Entities.Text": {}},
                                                          text("1st", 230, W)]),
                    confetti("burst", True, 14, 360, 0.9, (0, 0), [[1, 0.9, 0.4], [1, 1, 1], [1, 0.7, 0.2]]),
                ]),
                obj("tip", rect((0, 250), (400, 96)), [node()] + image([0.08, 0.12, 0.26, 0.85], "Button", [44, 44, 44, 44]),
                    [obj("text", rect((0, 0), (900, 96)), [{"Kestro.Entities.Text": {}}, text("", 46, W)])]),
                obj("lucky", rect((0, -260), (700, 700)), [
                    {"Kestro.Application.Entities.PulsingGlow": {"glowBack": {"ref": "lucky/glow back"},
                                                                 "glowFront": {"ref": "lucky/glow front"}}}], [
                    obj("glow back", rect((0, 20), (760, 760)), [node()] + image([1, 0.9, 0.5, 0.35], "soft-circle")),
                    obj("glow front", rect((0, 20), (620, 620)), [node()] + image([1, 1, 0.8, 0.3], "soft-circle")),
                    lucky,
                ], active=False),
                obj("rays", rect((0, -720), (640, 640)), [node(), {"Engine.UI.CanvasGroup": {}}], rays, active=False),
                button("next", "next", (0, 220), (520, 180), [0.3, 0.84, 0.3, 1], [0.16, 0.6, 0.2, 1], "NEXT",
                       "OnNextButtonClicked") | {"rectTransform": rect((0, 220), (520, 180), (0.5, 0))},
                button("open", "open", (0, 240), (560, 190), [1, 0.62, 0.16, 1], [0.86, 0.4, 0.08, 1], "OPEN",
                       "OnOpenButtonClicked", 84,
                       {"pointerDown": [{"target": {"ref": "."}, "method": "OnOpenButtonDown"}],
                        "pointerUp": [{"target": {"ref": "."}, "method": "OnOpenButtonExit"}]})
                | {"rectTransform": rect((0, 240), (560, 190), (0.5, 0))},
                obj("nothanks", rect((0, 90), (420, 120), (0.5, 0)), [
                    {"Kestro.Application.Entities.ExtendedButton": {
                        "targetGraphic": {"ref": "nothanks/label/Engine.UI.Text"},
                        "pointerClick": [{"target": {"ref": "."}, "method": "OnNoThanksLuckyBoxButtonClicked"}]}},
                    {"Engine.UI.CanvasGroup": {}},
                    {"Engine.UI.Image": {"color": [0, 0, 0, 0]}}],
                    [obj("label", FULL, [text("No, thanks", 56, [0.9, 0.92, 1, 0.9])])], active=False),
                button("claim", "claim", (0, 220), (520, 180), [0.3, 0.84, 0.3, 1], [0.16, 0.6, 0.2, 1], "CLAIM",
                       "OnClaimButtonClicked") | {"rectTransform": rect((0, 220), (520, 180), (0.5, 0))},
                confetti("confetti", False, 40, 560, 2.6, (0, 0), [[1, 0.36, 0.4], [0.3, 0.8, 1], [1, 0.86, 0.2],
                                                                   [0.5, 0.9, 0.4], [0.8, 0.5, 1], [1, 1, 1]]),
            ]}
    return root


def chest(i):
    path = "panel/grid/chest %d" % i
    x, y = (i % 3 - 1) * 300, (1 - i // 3) * 300
    return obj("chest %d" % i, rect((x, y), (280, 280)), [
        # No target graphic: the chest tints its own tile (held, closed without keys, won), and a
        # button's press tint would paint over that.
        {"Kestro.Application.Entities.ChestButton": {
            "chestImage": {"ref": path + "/chest/Engine.UI.RawImage"},
            "rewardSkinImage": {"ref": path + "/received/skin/Engine.UI.RawImage"},
            "background": {"ref": path + "/back"},
            "receivedRewardParent": {"ref": path + "/received"},
            "receivedRewardCoinParent": {"ref": path + "/received/coins"},
            "receivedRewardSkinParent": {"ref": path + "/received/skin"},
            "rewardCoinsAmountText": {"ref": path + "/received/coins/amount"},
            "holdColor": [0.36, 0.48, 0.78, 1], "defaultColor": [0.24, 0.34, 0.62, 1],
            "unavaliableColor": [0.2, 0.22, 0.3, 1], "bestRewardColor": [0.86, 0.46, 0.06, 1],
            "unlockedColor": [0.3, 0.66, 0.4, 1]}},
        {"Engine.UI.Image": {"color": [0, 0, 0, 0]}}], [
        obj("back", FULL, [node()] + image([0.24, 0.34, 0.62, 1], "Button", [44, 44, 44, 44])),
        obj("chest", rect((0, 0), (280, 280)), [{"Engine.UI.RawImage": {"color": W, "raycastTarget": False}}]),
        obj("received", FULL, [node()], [
            obj("coins", FULL, [node()], [
                obj("coin", rect((0, 40), (130, 130)), image([1, 0.8, 0.22, 1], "Coin")),
                obj("amount", rect((0, -80), (280, 100)), [{"Kestro.Entities.Text": {"parameter": "+{0}"}},
                                                          text("+10", 76)]),
            ]),
            obj("skin", FULL, [node(), {"Engine.UI.RawImage": {"color": W, "raycastTarget": False}}], active=False),
        ], active=False),
    ])


def chests_layout():
    keys_bar = yaml.safe_load(open("assets/Templates/UI/Widgets/keys.progress.bar.yaml"))
    keys_bar = prefixed(keys_bar, "keys/")
    keys_bar["name"] = "keys"
    keys_bar["rectTransform"] = rect((0, 0), (460, 140))
    rays = [obj("ray %d" % i, rect((0, 0), (90, 1500), rot=(0, 0, i * 22.5)), image([0.5, 0.7, 1, 0.12], "rounded-rect"))
            for i in range(8)]
    gold = [1, 0.8, 0.22, 1]
    return {"name": "chests", "layer": "UI", "rectTransform": FULL, "components": [
        {"Kestro.Application.Popups.Chests": {
            "orderInParent": 45, "showingAnimationTime": 0.3, "hidingAnimationTime": 0.2,
            "panelParent": {"ref": "panel"}, "titleText": {"ref": "panel/title"}, "rays": {"ref": "rays"},
            "background": {"ref": "background"}, "bestRewardPanelParent": {"ref": "panel/best"},
            "bestRewardSkinNode": {"ref": "panel/best/skin"}, "bestRewardYouWinLabel": {"ref": "panel/best/you win"},
            "bestRewardTopPriceLabel": {"ref": "panel/best/top price"}, "keysProgressBar": {"ref": "keys"},
            "getMoreButton": {"ref": "getmore"}, "continueButton": {"ref": "continue"},
            "noThanksButton": {"ref": "nothanks"}, "bestRewardText": {"ref": "panel/best/amount"},
            "bestRewardReceivedColor": [0.6, 0.13, 0.16, 1], "bestRewardPassiveColor": [0.16, 0.2, 0.4, 0.95]}},
        {"Engine.UI.CanvasGroup": {}}], "children": [
        obj("background", FULL, [node()] + image([0.04, 0.06, 0.16, 0.9], raycastTarget=True)),
        obj("rays", rect((0, 120), (10, 10)), [node(), {"Engine.UI.CanvasGroup": {}}], rays),
        obj("panel", rect((0, 140), (1000, 1500)), [node()], [
            # Below the coin counter, which stays in the top right corner over the room.
            obj("title", rect((0, 640), (1000, 130)), [node(), text("CHEST ROOM", 84, gold)]),
            obj("best", rect((0, 505), (640, 150)), [node()] + image([0.16, 0.2, 0.4, 0.95], "Button", [44, 44, 44, 44]), [
                obj("top price", rect((-150, 0), (300, 100)), [node(), text("TOP PRIZE", 52)]),
                obj("you win", rect((-150, 0), (300, 100)), [node(), text("YOU WIN!", 56, gold)], active=False),
                obj("coin", rect((90, 0), (100, 100)), image(gold, "Coin")),
                obj("amount", rect((240, 0), (200, 110)), [{"Kestro.Entities.Text": {"parameter": "{0}"}},
                                                          text("100", 76, gold)]),
                obj("skin", rect((150, 0), (140, 140)), [node(), {"Engine.UI.RawImage": {"color": W}}], active=False),
            ]),
            obj("grid", rect((0, -60), (900, 900)), [node()], [chest(i) for i in range(9)]),
        ]),
        keys_bar,
        button("getmore", "getmore", (0, -730), (560, 180), [1, 0.62, 0.16, 1], [0.86, 0.4, 0.08, 1], "+3 KEYS",
               "OnGetMoreButtonClicked", 76,
               {"pointerDown": [{"target": {"ref": "."}, "method": "OnGetMoreButtonDown"}],
                "pointerUp": [{"target": {"ref": "."}, "method": "OnGetMoreButtonExit"}]}, active=False,
               more=[{"Kestro.Application.Entities.UiShaker": {}}]),
        obj("nothanks", rect((0, -880), (420, 120)), [
            {"Kestro.Application.Entities.ExtendedButton": {
                "targetGraphic": {"ref": "nothanks/label/Engine.UI.Text"},
                "pointerClick": [{"target": {"ref": "."}, "method": "OnNoThanksButtonClicked"}]}},
            {"Engine.UI.CanvasGroup": {}},
            {"Engine.UI.Image": {"color": [0, 0, 0, 0]}}],
            [obj("label", FULL, [text("No, thanks", 56, [0.9, 0.92, 1, 0.9])])], active=False),
        button("continue", "continue", (0, -730), (560, 180), [0.3, 0.84, 0.3, 1], [0.16, 0.6, 0.2, 1], "CONTINUE",
               "OnContinueButtonClicked", 76, active=False),
    ]}


HEAD = {
    "Finish": "# The finish screen after a race: the place stamping in (the cup, confetti and a burst for a win),\n"
              "# a glow, the tip line, the lucky box (skin progress ring or the coin chest), then NEXT or the\n"
              "# lucky-box offer with its rays and a no-thanks. Written by tools/make-reward-screens.py.\n",
    "FinishTutorial": "# The finish screen after the tutorial level: the finish screen's layout without the place.\n"
                      "# Written by tools/make-reward-screens.py.\n",
}

class NoAliases(yaml.SafeDumper):
    def ignore_aliases(self, data):
        return True


for cls, path in (("Finish", "assets/Templates/UI/Screens/finish.yaml"),
                  ("FinishTutorial", "assets/Templates/UI/Screens/finish.tutorial.yaml")):
    with open(path, "w") as f:
        f.write(HEAD[cls])
        yaml.dump(layout(cls), f, Dumper=NoAliases, sort_keys=False, default_flow_style=None, width=120, allow_unicode=True)

with open("assets/Templates/UI/Popups/chests.yaml", "w") as f:
    f.write("# The chest room after a race with three keys: nine chests drawn in 3D, the best reward, the key\n"
            "# bar, and +3 KEYS (a rewarded video), no thanks or continue. Written by tools/make-reward-screens.py.\n")
    yaml.dump(chests_layout(), f, Dumper=NoAliases, sort_keys=False, default_flow_style=None, width=120)
