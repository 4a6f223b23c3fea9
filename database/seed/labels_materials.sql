-- Captions (TARTALOM) and tooltips (MAGYARAZAT) of the paint stock screens. An
-- upgrade refreshes the texts and leaves the other columns as the plant set them.
-- The material stock query (frm002).
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszLekerdez', 'FRM002', 'C', 'Alapanyagkészlet', 'Porfestékek készlete RAL szám szerint; készletmozgás felvitele', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszLekerdez', 'RALLEK', 'C', 'RAL szám', 'A RAL szám részlete, amelyre a lista szűr', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszLekerdez', 'ANYAGTIPLEK', 'C', 'Típus', 'Az alapanyag típusának részlete, amelyre a lista szűr', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszLekerdez', 'MOZGATAS', 'C', 'Mozgatás', 'Beszerzés, kiadás vagy visszavét felvitele a kijelölt alapanyagra (Szóköz)', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszLekerdez', 'GRIDANYAG', 'C', NULL, 'Dupla kattintás: az első nézetben a sor jellemzői, a többiben készletmozgás; Szóköz: készletmozgás; Insert: új alapanyag; F5: frissítés', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- The stock entry screen (frm002b).
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'FRM002b', 'C', 'Alapanyag készlet', 'Egy porfesték törzsadatai és készlete', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'RAL', 'C', 'RAL szám', 'A festék RAL színkódja, például 9005', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'ANYAGTIP', 'C', 'Típus', 'A festék típusa, például PE matt, Struktúrás, Metál', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'AANYAGMENNY', 'C', 'Készlet mennyisége', 'A készleten lévő mennyiség; felvétel után csak készletmozgással változik', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'KG', 'C', 'kg', 'kilogramm', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'FT', 'C', 'Ft/kg', 'forint kilogrammonként', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'ANYAGAR', 'C', 'Egységár', 'Egy kilogramm ára; beszerzéskor a magasabb beszerzési ár lép a helyére', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagKeszAdat', 'Kamat', 'C', 'Ár', 'Forintban, tizedesvesszővel', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
-- The movement entry screen (frm002a).
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'FRM002a', 'C', 'Anyagmozgás', 'Egy készletmozgás: beszerzés, kiadás termékjegyre, visszavét vagy egyéb kiadás', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'ANYAGMOZG', 'C', 'Mozgás típusa', 'Beszerzés és visszavét növeli, minden más mozgás csökkenti a készletet', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'MOZGORA', 'C', 'Időpont (óra:perc)', 'A mozgás időpontja: óra 0-24, perc 0-59', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'TERMJEGYID', 'C', 'Termékjegy', 'A termékjegy, amelyre a festéket kiadták vagy amelyről visszavették', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'ANYAGMENNY', 'C', 'Mennyiség', 'A mozgás mennyisége kilogrammban', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
INSERT INTO CIMKE (KEPOBJ, KULCS, JELZO, TARTALOM, MAGYARAZAT, LATHATO, ENGEDELY)
VALUES ('frmAnyagMozgAdat', 'BIZSZAM', 'C', 'Bizonylatszám', 'A beszerzés számlájának vagy szállítólevelének száma', 'y', 'y')
ON CONFLICT (KULCS) DO UPDATE SET TARTALOM = excluded.TARTALOM, MAGYARAZAT = excluded.MAGYARAZAT;
