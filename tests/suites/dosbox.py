"""DOSBox's settings, for the DOS and docs suites and docs/picture.py."""

# DOSBox with no sound, as fast as it goes.
DOSBOX_CONF = """[sdl]
output=surface
[cpu]
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
"""
