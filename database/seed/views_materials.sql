-- Saved views of the material stock query (frm002). In every view column 1
-- holds the paint's id and column 2 its RAL number, which the screen's
-- properties, delete and movement actions rely on. View 1 is the stock list
-- the properties and delete actions work on. An upgrade refreshes the views
-- and keeps any the plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm002', '1', 'Alapanyagkészlet', 'viw_AnyagKeszlLista', '|<Azon.|^RAL|<Típus|<Megnevezés|>Készlet (kg)|>Egységár (Ft/kg)|>Készletérték (Ft)|^Módosítva|<Módosította', '700,900,1500,3600,1300,1800,1800,1200,1400', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm002', '2', 'Anyagmozgások', 'viw_AnyagMozgLista', '|<Azon.|^RAL|<Típus|^Dátum|^Idő|<Mozgás|>Termékjegy|>Mennyiség (kg)|>Ár (Ft/kg)|<Bizonylatszám|<Megjegyzés|<Rögzítette', '700,900,1500,1200,700,2600,1100,1400,1200,1700,3000,1300', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm002', '3', 'Készlet és mozgások egyeztetése', 'viw_AnyagEgyeztetes', '|<Azon.|^RAL|<Típus|>Készlet (kg)|>Mozgások összege (kg)|>Eltérés (kg)|>Mozgások', '700,900,1500,1300,2000,1300,1100', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
