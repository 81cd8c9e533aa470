"""The model generator: the model table (table.py), its shapes (shapes.py), the ".x" writer
(xwriter.py) and what they make (generate.py); the effect files in effects/."""
