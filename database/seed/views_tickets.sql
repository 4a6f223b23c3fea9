-- Saved views of the ticket query (frm005). In every view column 1 holds the
-- ticket number, column 2 the customer and column 3 the product, which the
-- screen's properties and delete rely on. View 4 lists only tickets not yet
-- invoiced, so the screen hides its flag boxes there. An upgrade refreshes
-- the views and keeps any the plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm005', '1', 'Termékjegyek részletesen', 'viw_TermJegyLista', '|>Jegy|<Ügyfél|<Termék|<Alapanyag|^Felvétel|>Menny.|^Határidő|>Nettó|>ÁFA %|>ÁFA|>Bruttó|<Számla típusa|<Számlaszám|^Számlázva|^Fizetve|<Megjegyzés', '700,3000,2800,2000,1200,800,1200,1200,700,1100,1200,1800,1400,900,900,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm005', '2', 'Termékjegyek röviden', 'viw_TermJegyRovid', '|>Jegy|<Ügyfél|<Termék|>Menny.|^Határidő|>Nettó', '700,3600,3400,900,1200,1400', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm005', '3', 'Határidő szerint', 'viw_TermJegyHatarido', '|>Jegy|<Ügyfél|<Termék|<Alapanyag|>Menny.|^Határidő|>Progr.|<Jelölés|<Megjegyzés', '700,3000,2800,2000,800,1200,800,1000,3400', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm005', '4', 'Számlázandó tételek', 'viw_TermJegySzamlazando', '|>Jegy|<Ügyfél|<Termék|^Felvétel|>Menny.|>Nettó|>ÁFA %|>ÁFA|>Bruttó|<Számla típusa', '700,3200,3000,1200,800,1200,700,1100,1200,1800', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
