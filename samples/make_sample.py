#!/usr/bin/python3
"""Writes samples/plan.dxf, the small drawing the demo extracts (needs python3-ezdxf)."""
import sys
import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.header["$DWGCODEPAGE"] = "ANSI_1252"
msp = doc.modelspace()
doc.layers.add("TEXTS", color=2)
msp.add_lwpolyline([(0, 0), (120, 0), (120, 80), (0, 80)], close=True)
msp.add_line((60, 0), (60, 80))
msp.add_text("Ground floor plan", dxfattribs={"height": 3.5, "layer": "TEXTS"}).set_placement((5, 85))
msp.add_text("Kitchen", dxfattribs={"height": 2.5, "layer": "TEXTS"}).set_placement((10, 60))
msp.add_text("Living room", dxfattribs={"height": 2.5, "layer": "TEXTS"}).set_placement((70, 60))
msp.add_text("Caf\u00e9 terrace 12 m\u00b2", dxfattribs={"height": 2.0}).set_placement((70, 10))
mtext = msp.add_mtext(
    "{\\fArial|b1|i0|c0|p34;Notes}\\PAll dimensions are in millimetres."
    "\\PCheck them on site before work starts.",
    dxfattribs={"char_height": 2.0, "layer": "TEXTS"},
)
mtext.set_location((5, 40))
msp.add_mtext("Door D1 \\U+2014 fire rated", dxfattribs={"char_height": 2.0}).set_location((5, 20))
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "plan.dxf")
